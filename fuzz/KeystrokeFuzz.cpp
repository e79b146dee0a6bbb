// Any text handed to the keystroke notation: either an error and no key at all, or keys that
// are all released by the end, never a release of a key not held, and a number of strokes
// bounded by the length of the text, so that no stored text can leave a modifier held down or
// flood the focused window.
#include "core/actions/KeystrokeNotation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "keystroke notation: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qs::KeystrokeParse parse = qs::ParseKeystrokes(text);
    if (!parse.ok()) {
        if (!parse.strokes.empty()) {
            fault("a malformed text still gives strokes");
        }
        return 0;
    }
    // "{TAB 255}" is the most one item gives per character of text.
    if (parse.strokes.size() > 2 * static_cast<std::size_t>(qs::kMaxRepeat) * (size + 1)) {
        fault("more strokes than the text can ask for");
    }
    std::map<std::uint16_t, int> held;
    for (const qs::KeyStroke& s : parse.strokes) {
        if (s.kind == qs::KeyStroke::Kind::KeyDown) {
            ++held[s.vk];
        } else if (s.kind == qs::KeyStroke::Kind::KeyUp) {
            if (held[s.vk] == 0) {
                fault("a key released that was not held");
            }
            --held[s.vk];
        }
    }
    for (const auto& [vk, n] : held) {
        if (n != 0) {
            fault("a key left held down");
        }
    }
    return 0;
}

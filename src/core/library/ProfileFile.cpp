#include "core/library/ProfileFile.h"

#include "core/library/Cp1252.h"
#include "core/library/Utf8.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace qs {

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

namespace {

bool isBlank(char c) {
    return IsProfileBlank(c);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F;
}

// Inside a value a tab survives the profile rules; the other controls do not all survive
// editors and the C strings of the profile service.
bool needsEscapeInside(char32_t cp) {
    return isControl(cp) && cp != U'\t';
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How parseFile tells an editor's UTF-8 from Windows-1252: valid UTF-8 marked as such or holding
// a multi-byte sequence. Every file the program writes holds the key "Actionassocié" in
// Windows-1252 (or is plain ASCII), so it is never taken for UTF-8. The file is looked at line
// by line, and only the lines that hold a byte beyond ASCII: line ends are ASCII, so they break
// a multi-byte sequence whether it is decoded across them or stops at them.
struct Utf8Evidence {
    bool malformed = false;
    bool multiByte = false;

    void look(std::string_view line) {
        for (std::size_t pos = 0; pos < line.size() && !malformed;) {
            if (static_cast<unsigned char>(line[pos]) < 0x80U) {
                ++pos;
                continue;
            }
            DecodeUtf8(line, pos, &malformed);
            multiByte = true;
        }
    }
    bool isUtf8(bool marked) const { return !malformed && (marked || multiByte); }
};

// The bytes that stop the scan of a line: CR, LF, and those beyond ASCII, which the line must
// know of. Other controls below CR are picked out with them and passed over.
constexpr unsigned char kBelowStops = 0x0E;

bool stopsOrHigh(char c, bool& high) {
    if (c == '\n' || c == '\r') {
        return true;
    }
    high = high || static_cast<unsigned char>(c) >= 0x80U;
    return false;
}

// Where the line starting at p ends (its first CR or LF, else stop), and whether a byte beyond
// ASCII comes before that. One pass, a word at a time: a patron file is mostly long lines of
// numbers, which hold no such byte until their end.
const char* lineEnd(const char* p, const char* stop, bool& high) {
    // Eight bytes a word: a byte is picked out when its top bit is set or its low seven bits are
    // below the stops (no carry crosses from one byte to the next).
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kTop = 0x8080808080808080ULL;
    constexpr std::uint64_t kLift = 0x0101010101010101ULL * (0x80U - kBelowStops);
    while (stop - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        if (((word | ~((word & kLow7) + kLift)) & kTop) != 0) {
            for (int at = 0; at < 8; ++at) {
                if (stopsOrHigh(p[at], high)) {
                    return p + at;
                }
            }
        }
        p += 8;
    }
    for (; p < stop; ++p) {
        if (stopsOrHigh(*p, high)) {
            return p;
        }
    }
    return stop;
}

void appendEscape(std::string& out, char32_t cp) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(cp));
    out += ';';
}

} // namespace

bool NeedsProfileEncoding(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    if (value.front() == '&' || isBlank(value.front()) || isBlank(value.back()) ||
        unquote(value).size() != value.size()) {
        return true;
    }
    for (std::size_t pos = 0; pos < value.size();) {
        const auto b = static_cast<unsigned char>(value[pos]);
        if (b >= 0x20U && b < 0x7FU) {
            ++pos;
            continue;
        }
        bool malformed = false;
        const char32_t cp = DecodeUtf8(value, pos, &malformed);
        if (malformed || needsEscapeInside(cp) || Cp1252Byte(cp) < 0) {
            return true;
        }
    }
    return false;
}

std::string EncodeProfileValue(std::string_view value) {
    if (!NeedsProfileEncoding(value)) {
        return std::string(value);
    }
    std::string out = "&";
    out.reserve(value.size() + 16);
    bool first = true;
    for (std::size_t pos = 0; pos < value.size();) {
        const std::size_t start = pos;
        const char32_t cp = DecodeUtf8(value, pos);
        const bool last = pos == value.size();
        const bool edge =
            (first && (cp == ' ' || cp == '\t' || cp == '"' || cp == '\'')) || (last && (cp == ' ' || cp == '\t'));
        if (edge || cp == '&' || needsEscapeInside(cp) || Cp1252Byte(cp) < 0) {
            appendEscape(out, cp);
        } else {
            out.append(value.substr(start, pos - start));
        }
        first = false;
    }
    return out;
}

std::string DecodeProfileValue(std::string_view stored) {
    if (stored.size() < 2 || stored.front() != '&' || stored.find('&', 1) == std::string_view::npos) {
        return std::string(stored);
    }
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 1; i < stored.size();) {
        if (stored[i] != '&') {
            out.push_back(stored[i]);
            ++i;
            continue;
        }
        const std::size_t semi = stored.find(';', i);
        if (semi == std::string_view::npos || semi - i < 3 || semi - i > 9 || stored[i + 1] != '#') {
            return std::string(stored); // not written by the encoder: taken as it stands
        }
        unsigned long cp = 0;
        const auto [end, ec] = std::from_chars(stored.data() + i + 2, stored.data() + semi, cp);
        if (ec != std::errc{} || end != stored.data() + semi || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::string(stored);
        }
        AppendUtf8(out, static_cast<char32_t>(cp));
        i = semi + 1;
    }
    return out;
}

ProfileFile ProfileFile::parseFile(std::string_view bytes) {
    auto copy = std::make_unique_for_overwrite<char[]>(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    }
    return parseFile(std::move(copy), bytes.size());
}

ProfileFile ProfileFile::parseFile(std::unique_ptr<char[]> bytes, std::size_t size) {
    ProfileFile profile;
    profile.m_text = std::move(bytes);
    profile.m_size = size;
    profile.parseLines(std::string_view(profile.m_text.get(), size));
    return profile;
}

void ProfileFile::parseLines(std::string_view text) {
    // A mark in front of bytes that are not UTF-8 after all is dropped all the same: taken as
    // text it would hide the first section line.
    const bool marked = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked) {
        text.remove_prefix(kByteOrderMark.size());
    }
    Utf8Evidence evidence;
    // Names and values of lines beyond ASCII, converted once the encoding of the whole file is
    // known. Line ends, blanks, quotes, "[", "]", "=" and ";" are ASCII in both encodings and no
    // other Windows-1252 byte becomes one of them, so a line cut before it is converted gives
    // the pieces of the converted line.
    std::vector<std::string_view*> beyondAscii;
    std::size_t convertedRoom = 0;
    const auto convertLater = [&beyondAscii, &convertedRoom](std::string_view& piece) {
        if (!IsAscii(piece)) {
            beyondAscii.push_back(&piece);
            convertedRoom += 3 * piece.size();
        }
    };
    // Indexes (the vectors may still move) of the sections and entries of such lines.
    std::vector<std::size_t> namesBeyondAscii;
    std::vector<std::size_t> entriesBeyondAscii;
    m_entries.reserve(text.size() / 512 + 8);
    const char* const begin = text.data();
    const char* const stop = begin + text.size();
    for (const char* p = begin; p < stop;) {
        bool high = false;
        const char* const end = lineEnd(p, stop, high);
        const std::string_view line(p, static_cast<std::size_t>(end - p));
        p = end;
        if (p < stop && *p == '\r') {
            ++p;
        }
        if (p < stop && *p == '\n' && (p == end || p[-1] == '\r')) {
            ++p;
        }
        if (high) {
            evidence.look(line);
        }

        const std::string_view trimmed = trim(line);
        // The last "]" is looked for only on a line that starts a section: a point list is long.
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (const std::size_t close = trimmed.rfind(']'); close != std::string_view::npos) {
                m_sections.push_back(Section{trim(trimmed.substr(1, close - 1)), m_entries.size(), 0});
                if (high) {
                    namesBeyondAscii.push_back(m_sections.size() - 1);
                }
                continue;
            }
        }
        const std::size_t eq = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == ';' || eq == std::string_view::npos) {
            continue;
        }
        if (m_sections.empty()) {
            ++m_keysBeforeSections;
            continue;
        }
        m_entries.push_back(Entry{trim(trimmed.substr(0, eq)), unquote(trim(trimmed.substr(eq + 1)))});
        if (high) {
            entriesBeyondAscii.push_back(m_entries.size() - 1);
        }
        ++m_sections.back().count;
    }
    m_utf8 = evidence.isUtf8(marked);
    if (m_utf8) {
        return;
    }
    for (const std::size_t i : namesBeyondAscii) {
        convertLater(m_sections[i].name);
    }
    for (const std::size_t i : entriesBeyondAscii) {
        convertLater(m_entries[i].key);
        convertLater(m_entries[i].value);
    }
    if (beyondAscii.empty()) {
        return;
    }
    m_converted = std::make_unique_for_overwrite<char[]>(convertedRoom);
    char* out = m_converted.get();
    for (std::string_view* piece : beyondAscii) {
        char* const start = out;
        out = Cp1252ToUtf8(*piece, out);
        *piece = std::string_view(start, static_cast<std::size_t>(out - start));
    }
}

bool ProfileFile::holds(std::string_view piece) const {
    const auto start = reinterpret_cast<std::uintptr_t>(m_text.get());
    const auto at = reinterpret_cast<std::uintptr_t>(piece.data());
    return m_text != nullptr && at >= start && at - start <= m_size && piece.size() <= m_size - (at - start);
}

std::optional<std::string> ProfileFile::findIn(std::size_t index, std::string_view key) const {
    for (const Entry& e : entriesIn(index)) {
        if (EqualsIgnoringCase(e.key, key)) {
            return DecodeProfileValue(e.value);
        }
    }
    return std::nullopt;
}

} // namespace qs

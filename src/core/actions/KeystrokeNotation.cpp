#include "core/actions/KeystrokeNotation.h"

#include "core/library/Utf8.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace qs {
namespace {

struct KeyName {
    std::string_view name;
    std::uint16_t vk;
};

constexpr std::array kKeyNames{
    KeyName{"ENTER", vk::kReturn},
    KeyName{"TAB", vk::kTab},
    KeyName{"ESC", 0x1B},
    KeyName{"ESCAPE", 0x1B},
    KeyName{"BACKSPACE", vk::kBack},
    KeyName{"BS", vk::kBack},
    KeyName{"BKSP", vk::kBack},
    KeyName{"DELETE", 0x2E},
    KeyName{"DEL", 0x2E},
    KeyName{"INSERT", 0x2D},
    KeyName{"INS", 0x2D},
    KeyName{"HOME", 0x24},
    KeyName{"END", 0x23},
    KeyName{"PGUP", 0x21},
    KeyName{"PGDN", 0x22},
    KeyName{"UP", 0x26},
    KeyName{"DOWN", 0x28},
    KeyName{"LEFT", 0x25},
    KeyName{"RIGHT", 0x27},
    KeyName{"CAPSLOCK", vk::kCapital},
    KeyName{"NUMLOCK", vk::kNumLock},
    KeyName{"SCROLLLOCK", vk::kScroll},
    KeyName{"BREAK", 0x03},
    KeyName{"PRTSC", 0x2C},
    KeyName{"HELP", 0x2F},
    KeyName{"ADD", 0x6B},
    KeyName{"SUBTRACT", 0x6D},
    KeyName{"MULTIPLY", 0x6A},
    KeyName{"DIVIDE", 0x6F},
};

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<std::uint16_t> keyByName(std::string_view name) {
    const std::string u = upper(name);
    for (const KeyName& k : kKeyNames) {
        if (k.name == u) {
            return k.vk;
        }
    }
    // F1 .. F16
    if (u.size() >= 2 && u.size() <= 3 && u[0] == 'F') {
        int n = 0;
        const auto [end, ec] = std::from_chars(u.data() + 1, u.data() + u.size(), n);
        if (ec == std::errc{} && end == u.data() + u.size() && n >= 1 && n <= 16) {
            return static_cast<std::uint16_t>(0x70 + n - 1);
        }
    }
    return std::nullopt;
}

// Decodes UTF-8 strictly; nullopt on a malformed sequence.
std::optional<std::u32string> decodeUtf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        bool malformed = false;
        const char32_t cp = DecodeUtf8(s, i, &malformed);
        if (malformed) {
            return std::nullopt;
        }
        out.push_back(cp);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        AppendUtf8(out, c);
    }
    return out;
}

// Groups nest through recursion: a text of many thousand "(" must end in an error, not in a
// stack overflow. Real texts hold two or three levels.
constexpr int kMaxGroupDepth = 32;

void tap(std::vector<KeyStroke>& out, std::uint16_t key) {
    out.push_back({KeyStroke::Kind::KeyDown, key, 0});
    out.push_back({KeyStroke::Kind::KeyUp, key, 0});
}

class Parser {
public:
    explicit Parser(std::u32string_view text) : m_text(text) {}

    KeystrokeParse run() {
        KeystrokeParse result;
        if (!sequence(result.strokes, false)) {
            return {{}, m_error};
        }
        return result;
    }

private:
    bool fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

    // A run of items up to the end of the text, or up to ")" when inside a group.
    bool sequence(std::vector<KeyStroke>& out, bool inGroup) {
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == U')') {
                if (!inGroup) {
                    return fail("Parenthèse fermante « ) » sans parenthèse ouvrante.");
                }
                return true;
            }
            if (!item(out)) {
                return false;
            }
        }
        if (inGroup) {
            return fail("Parenthèse « ( » non fermée.");
        }
        return true;
    }

    // One key, character or group, with the modifiers written in front of it.
    bool item(std::vector<KeyStroke>& out) {
        std::vector<std::uint16_t> mods;
        while (m_pos < m_text.size() && modifierVk(m_text[m_pos]) != 0) {
            const std::uint16_t m = modifierVk(m_text[m_pos]);
            bool already = false;
            for (std::uint16_t held : mods) {
                already = already || held == m;
            }
            if (!already) {
                mods.push_back(m);
            }
            ++m_pos;
        }
        if (m_pos >= m_text.size() || (!mods.empty() && m_text[m_pos] == U')')) {
            return fail("Un « + », « ^ » ou « % » doit être suivi d'une touche.");
        }
        for (std::uint16_t m : mods) {
            out.push_back({KeyStroke::Kind::KeyDown, m, 0});
        }
        if (!single(out)) {
            return false;
        }
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) {
            out.push_back({KeyStroke::Kind::KeyUp, *it, 0});
        }
        return true;
    }

    static std::uint16_t modifierVk(char32_t c) {
        switch (c) {
        case U'+':
            return vk::kShift;
        case U'^':
            return vk::kControl;
        case U'%':
            return vk::kMenu;
        default:
            return 0;
        }
    }

    bool single(std::vector<KeyStroke>& out) {
        const char32_t c = m_text[m_pos];
        switch (c) {
        case U'(': {
            ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == U')') {
                return fail("Groupe vide « () ».");
            }
            if (m_depth == kMaxGroupDepth) {
                return fail("Trop de parenthèses imbriquées (" + std::to_string(kMaxGroupDepth) + " au plus).");
            }
            ++m_depth;
            const bool closed = sequence(out, true);
            --m_depth;
            if (!closed) {
                return false;
            }
            ++m_pos; // the ")"
            return true;
        }
        case U'{':
            return braces(out);
        case U'}':
            return fail("Accolade fermante « } » seule (écrire {}} pour la taper).");
        case U'~':
            ++m_pos;
            tap(out, vk::kReturn);
            return true;
        case U'\r':
            ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == U'\n') {
                ++m_pos;
            }
            tap(out, vk::kReturn);
            return true;
        case U'\n':
            ++m_pos;
            tap(out, vk::kReturn);
            return true;
        default:
            ++m_pos;
            out.push_back({KeyStroke::Kind::Character, 0, c});
            return true;
        }
    }

    bool braces(std::vector<KeyStroke>& out) {
        const std::size_t open = m_pos;
        // "{}}" types a closing brace; otherwise the first "}" ends the braces.
        if (m_text.substr(open, 3) == U"{}}") {
            m_pos = open + 3;
            out.push_back({KeyStroke::Kind::Character, 0, U'}'});
            return true;
        }
        const std::size_t close = m_text.find(U'}', open + 1);
        if (close == std::u32string_view::npos) {
            return fail("Accolade « { » non fermée.");
        }
        const std::u32string_view inside = m_text.substr(open + 1, close - open - 1);
        m_pos = close + 1;
        if (inside.empty()) {
            return fail("Accolades vides « {} ».");
        }
        // The name runs up to the last blank; what follows it, if digits, is a repeat count.
        std::u32string_view name = inside;
        int count = 1;
        const std::size_t blank = inside.find_last_of(U' ');
        if (blank != std::u32string_view::npos && blank > 0) {
            name = inside.substr(0, blank);
            const std::string digits = encodeUtf8(inside.substr(blank + 1));
            long long n = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (digits.empty() || digits[0] == '-' || ec == std::errc::invalid_argument ||
                end != digits.data() + digits.size()) {
                return fail("Nombre de répétitions illisible dans {" + encodeUtf8(inside) + "}.");
            }
            if (ec == std::errc::result_out_of_range || n > kMaxRepeat) {
                return fail("Trop de répétitions dans {" + encodeUtf8(inside) + "} (" + std::to_string(kMaxRepeat) +
                            " au plus).");
            }
            count = static_cast<int>(n);
        }
        std::vector<KeyStroke> one;
        if (name.size() == 1) {
            one.push_back({KeyStroke::Kind::Character, 0, name[0]});
        } else if (const auto key = keyByName(encodeUtf8(name))) {
            tap(one, *key);
        } else {
            return fail("Touche inconnue : {" + encodeUtf8(name) + "}.");
        }
        for (int i = 0; i < count; ++i) {
            out.insert(out.end(), one.begin(), one.end());
        }
        return true;
    }

    std::u32string_view m_text;
    std::size_t m_pos = 0;
    int m_depth = 0;
    std::string m_error;
};

} // namespace

KeystrokeParse ParseKeystrokes(std::string_view text) {
    const std::optional<std::u32string> decoded = decodeUtf8(text);
    if (!decoded) {
        return {{}, "Texte illisible : ce n'est pas de l'UTF-8 valide."};
    }
    return Parser(*decoded).run();
}

} // namespace qs

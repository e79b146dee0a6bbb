#include "core/library/ProfileFile.h"

#include "core/library/Cp1252.h"
#include "core/library/Utf8.h"

#include <charconv>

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
// Windows-1252 (or is plain ASCII), so it is never taken for UTF-8.
bool looksLikeUtf8(std::string_view bytes, bool marked) {
    bool multiByte = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80U) {
            ++pos;
            continue;
        }
        bool malformed = false;
        DecodeUtf8(bytes, pos, &malformed);
        if (malformed) {
            return false;
        }
        multiByte = true;
    }
    return marked || multiByte;
}

void appendEscape(std::string& out, char32_t cp) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(cp));
    out += ';';
}

// The first entry whose name matches without regard to case (const or not).
template <typename Section> auto* firstEntry(Section& section, std::string_view key) {
    for (auto& e : section.entries) {
        if (EqualsIgnoringCase(e.key, key)) {
            return &e;
        }
    }
    return static_cast<decltype(&section.entries.front())>(nullptr);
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
    // A mark in front of bytes that are not UTF-8 after all is dropped all the same: taken as
    // text it would hide the first section line.
    const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return parseLines(bytes, looksLikeUtf8(bytes, marked));
}

ProfileFile ProfileFile::parseCp1252(std::string_view bytes) {
    return parseLines(bytes, false);
}

ProfileFile ProfileFile::parseLines(std::string_view text, bool utf8) {
    ProfileFile profile;
    profile.m_utf8 = utf8;
    std::string converted;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end;
        if (const std::size_t cr = text.substr(pos, end - pos).find('\r'); cr != std::string_view::npos) {
            end = pos + cr;
        }
        std::string_view line = text.substr(pos, end - pos);
        // Line ends are ASCII in both encodings, so a line converted alone is the line of the
        // converted file.
        if (!utf8 && !IsAscii(line)) {
            converted = Cp1252ToUtf8(line);
            line = converted;
        }
        pos = end;
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == '\n' && (pos == end || text[pos - 1] == '\r')) {
            ++pos;
        }

        const std::string_view trimmed = trim(line);
        // The last "]" is looked for only on a line that starts a section: a point list is long.
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (const std::size_t close = trimmed.rfind(']'); close != std::string_view::npos) {
                profile.m_sections.push_back(Section{std::string(trim(trimmed.substr(1, close - 1))), {}});
                continue;
            }
        }
        const std::size_t eq = trimmed.find('=');
        if (trimmed.empty() || trimmed.front() == ';' || eq == std::string_view::npos) {
            continue;
        }
        if (profile.m_sections.empty()) {
            ++profile.m_keysBeforeSections;
            continue;
        }
        profile.m_sections.back().entries.push_back(
            Entry{std::string(trim(trimmed.substr(0, eq))), std::string(unquote(trim(trimmed.substr(eq + 1))))});
    }
    return profile;
}

std::optional<std::string> ProfileFile::findIn(std::size_t index, std::string_view key) const {
    const auto* e = firstEntry(m_sections[index], key);
    if (e == nullptr) {
        return std::nullopt;
    }
    return DecodeProfileValue(e->value);
}

std::vector<std::string> ProfileFile::keysIn(std::size_t index) const {
    std::vector<std::string> keys;
    keys.reserve(m_sections[index].entries.size());
    for (const Entry& e : m_sections[index].entries) {
        keys.push_back(e.key);
    }
    return keys;
}

std::optional<std::string> ProfileFile::takeStoredIn(std::size_t index, std::string_view key) {
    auto* e = firstEntry(m_sections[index], key);
    if (e == nullptr) {
        return std::nullopt;
    }
    return std::move(e->value);
}

} // namespace qs

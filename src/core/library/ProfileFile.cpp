#include "core/library/ProfileFile.h"

#include "core/library/Cp1252.h"
#include "core/library/Utf8.h"

#include <charconv>

namespace qs {

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t';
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
        if (malformed || isControl(cp) || Cp1252Byte(cp) < 0) {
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
        const bool edge = (first && (cp == ' ' || cp == '"' || cp == '\'')) || (last && cp == ' ');
        if (edge || cp == '&' || isControl(cp) || Cp1252Byte(cp) < 0) {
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

ProfileFile ProfileFile::parseCp1252(std::string_view text) {
    ProfileFile profile;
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
        if (!IsAscii(line)) {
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
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.rfind(']');
            const std::string_view name =
                close == 0 || close == std::string_view::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
            profile.m_sections.push_back(Section{std::string(trim(name)), {}});
            continue;
        }
        const std::size_t eq = trimmed.find('=');
        if (profile.m_sections.empty() || trimmed.empty() || trimmed.front() == ';' || eq == std::string_view::npos) {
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

std::optional<std::string> ProfileFile::takeStoredIn(std::size_t index, std::string_view key) {
    auto* e = firstEntry(m_sections[index], key);
    if (e == nullptr) {
        return std::nullopt;
    }
    return std::move(e->value);
}

} // namespace qs

#include "core/library/Utf8.h"

#include <cstdint>
#include <cstring>

namespace qs {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0U) == 0x80U;
}

} // namespace

bool IsAscii(std::string_view text) {
    // Eight bytes at a time and no early exit: lines of numbers are long and always ASCII.
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        any |= word;
    }
    for (; i < text.size(); ++i) {
        any |= static_cast<unsigned char>(text[i]);
    }
    return (any & 0x8080808080808080ULL) == 0;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos, bool* malformed) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        cp = lead & 0x1FU;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        cp = lead & 0x0FU;
        least = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        cp = lead & 0x07U;
        least = 0x10000;
    }
    bool ok = length != 0 && pos + length <= text.size();
    for (std::size_t i = 1; ok && i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        ok = isContinuation(c);
        cp = (cp << 6U) | (c & 0x3FU);
    }
    ok = ok && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) {
        ++pos;
        if (malformed != nullptr) {
            *malformed = true;
        }
        return kReplacementChar;
    }
    pos += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (cp >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (cp >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    }
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        DecodeUtf8(text, pos);
    }
    return n;
}

char32_t ToUpperChar(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') {
        return cp - 0x20;
    }
    if (cp < 0xE0) {
        return cp; // the sharp s and the micro sign have no single upper-case letter
    }
    if (cp <= 0xFE) {
        return cp == 0xF7 ? cp : cp - 0x20; // 0xF7 is the division sign
    }
    if (cp == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A: pairs upper/lower, with three runs where the lower letter is the even one.
    if (cp >= 0x100 && cp <= 0x17F) {
        const bool oddRun = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) {
            return cp;
        }
        if (oddRun) {
            return (cp % 2 == 0) ? cp - 1 : cp;
        }
        return (cp % 2 == 1) ? cp - 1 : cp;
    }
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) {
        return cp - 0x20; // Greek
    }
    if (cp >= 0x430 && cp <= 0x44F) {
        return cp - 0x20; // Cyrillic
    }
    if (cp >= 0x450 && cp <= 0x45F) {
        return cp - 0x50;
    }
    return cp;
}

std::string Utf8ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        bool malformed = false;
        const char32_t cp = DecodeUtf8(text, pos, &malformed);
        if (malformed) {
            out.append(text.substr(start, pos - start));
        } else {
            AppendUtf8(out, ToUpperChar(cp));
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80U && cb < 0x80U) {
            if (ToUpperChar(ca) != ToUpperChar(cb)) {
                return false;
            }
            ++i;
            ++j;
            continue;
        }
        if (ToUpperChar(DecodeUtf8(a, i)) != ToUpperChar(DecodeUtf8(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

} // namespace qs

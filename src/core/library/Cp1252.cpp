#include "core/library/Cp1252.h"

#include "core/library/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qs {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes stand for the C1 control of the same value
// so that every byte reads and writes back unchanged.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

int Cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Plain ASCII, by far the most of a patron file, is passed over eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= bytes.size()) {
            break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80U) {
            continue;
        }
        out.append(bytes.substr(run, i - run));
        run = i + 1;
        AppendUtf8(out, b >= 0xA0U ? char32_t{b} : char32_t{kHigh[b - 0x80U]});
    }
    out.append(bytes.substr(run));
    return out;
}

char* Cp1252ToUtf8(std::string_view bytes, char* out) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t cp = b < 0x80U ? char32_t{b} : b >= 0xA0U ? char32_t{b} : char32_t{kHigh[b - 0x80U]};
        if (cp < 0x80) {
            *out++ = c;
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0U | (cp >> 6U));
            *out++ = static_cast<char>(0x80U | (cp & 0x3FU));
        } else {
            *out++ = static_cast<char>(0xE0U | (cp >> 12U));
            *out++ = static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU));
            *out++ = static_cast<char>(0x80U | (cp & 0x3FU));
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, bool* unmappable) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80U) {
            out.push_back(static_cast<char>(b));
            ++pos;
            continue;
        }
        bool malformed = false;
        const int byte = Cp1252Byte(DecodeUtf8(utf8, pos, &malformed));
        if (byte < 0 || malformed) {
            out.push_back('?');
            if (unmappable != nullptr) {
                *unmappable = true;
            }
        } else {
            out.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
        }
    }
    return out;
}

} // namespace qs

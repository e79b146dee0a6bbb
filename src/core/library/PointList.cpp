#include "core/library/PointList.h"

#include "core/library/NumberText.h"
#include "core/library/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace qs {

namespace {

constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kHighBits = 0x8080808080808080U;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FU;

// The high bit of every byte of x that is zero, and of no other (no carry crosses a byte).
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The signs of a point list follow no pattern a branch could learn: the sign bit is set instead.
double withSign(double v, bool negative) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | (std::uint64_t{negative} << 63U));
}

// Eight digit values (0-9, the most significant in the first byte) as one number: pairs, then
// fours, then the eight, each step one multiplication.
constexpr std::uint64_t eightDigits(std::uint64_t v) {
    v = v * 10U + (v >> 8U);
    return (((v & 0x000000FF000000FFU) * (100U + (1000000ULL << 32U))) +
            (((v >> 16U) & 0x000000FF000000FFU) * (1U + (10000ULL << 32U)))) >>
           32U;
}

// A piece of at most 8 characters in the usual form read eight bytes at a time, without a branch
// per character; q points after the sign and the 8 bytes from q lie before stop. Answers the
// piece's length, digits (m) and fraction digits, or false to let the character loop decide.
bool shortPiece(const char* q, std::ptrdiff_t& length, std::uint64_t& m, std::ptrdiff_t& frac) {
    std::uint64_t w = 0;
    std::memcpy(&w, q, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = __builtin_bswap64(w);
    }
    const std::uint64_t dots = zeroBytes(w ^ (kOnes * '.'));
    int len = 8;
    if (dots != 0) {
        len = std::countr_zero(dots) / 8;
    } else if (q[8] != '.') {
        return false;
    }
    const std::uint64_t inPiece = len == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * len)) - 1;
    const std::uint64_t commas = zeroBytes(w ^ (kOnes * ',')) & inPiece;
    const std::uint64_t d = w ^ (kOnes * '0'); // digits become their values
    const std::uint64_t notDigits = (((d & kLow7) + kOnes * 0x76) | d) & kHighBits & inPiece & ~commas;
    const int digits = len - (commas != 0 ? 1 : 0);
    if (notDigits != 0 || (commas & (commas - 1)) != 0 || digits == 0) {
        return false;
    }
    std::uint64_t v = d & inPiece;
    frac = 0;
    if (commas != 0) {
        const int at = std::countr_zero(commas) / 8;
        const std::uint64_t before = (std::uint64_t{1} << (8 * at)) - 1;
        v = (v & before) | ((v >> 8U) & ~before);
        frac = len - at - 1;
    }
    m = eightDigits(v << (8 * (8 - digits)));
    length = len;
    return true;
}

// Reads the pieces from p up to stop, each ended by a "." (so the digit loop needs no end test),
// and returns where the next piece would start. A piece in the usual form ("-12,5": digits and at
// most one comma, 1 to 15 digits) is read as it goes by, with one correctly rounded division of
// two exact operands; any other by ParseNumberText.
const char* readPieces(const char* p, const char* stop, std::vector<float>& values, std::vector<std::string>* texts,
                       int& notNumbers) {
    while (p < stop) {
        const bool negative = *p == '-';
        const char* q = p + (negative ? 1 : 0);
        if (stop - q >= 8) {
            std::ptrdiff_t length = 0;
            std::uint64_t m = 0;
            std::ptrdiff_t frac = 0;
            if (shortPiece(q, length, m, frac)) {
                q += length;
                const double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(frac)];
                values.push_back(static_cast<float>(withSign(v, negative)));
                if (texts != nullptr) {
                    texts->emplace_back(p, static_cast<std::size_t>(q - p));
                }
                p = q + 1;
                continue;
            }
        }
        const char* comma = nullptr;
        std::uint64_t m = 0;
        bool usual = true;
        for (;; ++q) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'};
            if (d < 10U) {
                m = m * 10U + d;
            } else if (*q == '.') {
                break;
            } else if (*q == ',' && comma == nullptr) {
                comma = q;
            } else {
                usual = false;
            }
        }
        const std::string_view piece(p, static_cast<std::size_t>(q - p));
        const std::ptrdiff_t digits = (q - p) - (negative ? 1 : 0) - (comma != nullptr ? 1 : 0);
        if (usual && digits > 0 && digits <= 15) {
            const std::ptrdiff_t frac = comma != nullptr ? q - comma - 1 : 0;
            const double v = static_cast<double>(m) / kPow10[static_cast<std::size_t>(frac)];
            values.push_back(static_cast<float>(withSign(v, negative)));
        } else {
            const std::optional<double> v = ParseNumberText(piece);
            notNumbers += v ? 0 : 1;
            values.push_back(static_cast<float>(v.value_or(0.0)));
        }
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
        p = q + 1;
    }
    return p;
}

} // namespace

PointList ReadPointList(std::string_view s, std::vector<float>& values, std::vector<std::string>* texts) {
    PointList list;
    values.clear();
    if (s.empty()) {
        return list;
    }
    const bool blanks = s.find(' ') != std::string_view::npos;
    list.usualForm = s.front() == '.' && s.back() != '.' && !blanks;
    std::size_t start = 0;
    DecodeUtf8(s, start); // the first character is skipped
    values.reserve(s.size() / 4 + 1);
    const auto store = [&](std::string_view piece, std::optional<double> v) {
        list.notNumbers += v ? 0 : 1;
        values.push_back(static_cast<float>(v.value_or(0.0)));
        if (texts != nullptr) {
            texts->emplace_back(piece);
        }
    };
    if (blanks) {
        for (std::size_t i = start; i < s.size(); ++i) {
            if (s[i] == '.' || s[i] == ' ') {
                const std::string_view piece = s.substr(start, i - start);
                store(piece, ParseNumberText(piece));
                start = i + 1;
            }
        }
        if (start < s.size()) {
            const std::string_view piece = s.substr(start);
            store(piece, ParseNumberText(piece));
        }
        list.pieces = static_cast<int>(values.size());
        return list;
    }
    // Split and read in one pass. Every piece before the last "." ends on a "."; the last piece
    // is given one in a copy, so that all pieces go through the same digit loop.
    const char* const end = s.data() + s.size();
    const std::size_t lastDot = s.rfind('.');
    const char* p = s.data() + start;
    if (lastDot != std::string_view::npos && lastDot >= start) {
        p = readPieces(p, s.data() + lastDot + 1, values, texts, list.notNumbers);
    }
    if (p < end) {
        const std::string last = std::string(p, end) + '.';
        readPieces(last.data(), last.data() + last.size(), values, texts, list.notNumbers);
    }
    list.pieces = static_cast<int>(values.size());
    return list;
}

std::string FirstPieces(std::string&& list, int n) {
    if (n == 0) {
        return {};
    }
    int seen = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '.' && ++seen == n + 1) {
            list.resize(i);
            break;
        }
    }
    return std::move(list);
}

} // namespace qs

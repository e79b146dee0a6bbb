#include "core/library/PointList.h"

#include "core/library/DigitWords.h"
#include "core/library/NumberText.h"
#include "core/library/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace qs {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kHighBits = 0x8080808080808080U;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FU;
// 0x80 - 10: added to a byte's low seven bits, it sets the byte's top bit exactly when they hold
// 10 or more, i.e. when the byte was no digit.
constexpr std::uint64_t kPastNine = 0x76U;

// The signs of a point list follow no pattern a branch could learn: the sign bit is set instead.
double withSign(double v, bool negative) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | (std::uint64_t{negative} << 63U));
}

// (1 << 8k) - 1: the first k bytes of a word.
constexpr std::array<std::uint64_t, 9> kLowBytes = {
    0, 0xFFU, 0xFFFFU, 0xFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFFFU, 0xFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFU, ~std::uint64_t{0}};

// A piece in the usual form of at most 8 characters after its sign, read from one 8-byte word:
// most numbers of the file ("2,266855", "0", "15,5") are such pieces. The first byte that is
// no digit is either the "." that ends the piece or its comma, and then the next one must be
// the "."; the comma is taken out by shifting the fraction digits down one byte. Answers where
// the piece ends, its digits (m) and fraction digits, or false to let the general reader decide.
// The 9 bytes from q must be readable.
bool shortPiece(const char* q, const char*& end, std::uint64_t& m, int& frac) {
    std::uint64_t w = 0;
    std::memcpy(&w, q, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = __builtin_bswap64(w);
    }
    const std::uint64_t t = w ^ (kOnes * '0'); // digits become their values
    const std::uint64_t notDigits = (((t & kLow7) + kOnes * kPastNine) | t) & kHighBits;
    if (notDigits == 0) {
        return false; // eight digits or more before any separator
    }
    constexpr unsigned kDot = '.' ^ '0';
    constexpr unsigned kComma = ',' ^ '0';
    const int first = std::countr_zero(notDigits) / 8;
    const unsigned separator = static_cast<unsigned>(t >> (8 * first)) & 0xFFU;
    if (separator == kDot) {
        if (first == 0) {
            return false;
        }
        m = DigitWordValue(t << (8 * (8 - first)));
        frac = 0;
        end = q + first;
        return true;
    }
    if (separator != kComma) {
        return false;
    }
    const std::uint64_t rest = notDigits & (notDigits - 1);
    int dot = 8;
    if (rest != 0) {
        dot = std::countr_zero(rest) / 8;
        if ((static_cast<unsigned>(t >> (8 * dot)) & 0xFFU) != kDot) {
            return false;
        }
    } else if (q[8] != '.') {
        return false;
    }
    const int digits = dot - 1;
    if (digits == 0) {
        return false;
    }
    const std::uint64_t before = kLowBytes[static_cast<std::size_t>(first)];
    const std::uint64_t v = (t & before) | ((t >> 8U) & ~before);
    m = DigitWordValue(v << (8 * (8 - digits)));
    frac = dot - first - 1;
    end = q + dot;
    return true;
}

// A piece that no shortcut reads: the number reader of the file's texts says what it is.
void storeParsed(std::string_view piece, std::vector<float>& values, std::vector<std::string>* texts, int& notNumbers) {
    const std::optional<double> v = ParseNumberText(piece);
    notNumbers += v ? 0 : 1;
    values.push_back(static_cast<float>(v.value_or(0.0)));
    if (texts != nullptr) {
        texts->emplace_back(piece);
    }
}

// Reads the pieces from p up to stop, each ended by a "." (stop is just past one), and returns
// where the next piece would start. A piece of at most 8 characters after its sign in the usual
// form ("-12,5") is read from one word, with one correctly rounded division of two exact
// operands; any other by ParseNumberText.
const char* readPieces(const char* p, const char* stop, std::vector<float>& values, std::vector<std::string>* texts,
                       int& notNumbers) {
    while (p < stop) {
        const bool negative = *p == '-';
        const char* q = p + (negative ? 1 : 0);
        const char* end = nullptr;
        std::uint64_t digitsOf = 0;
        int fracOf = 0;
        if (stop - q > 8 && shortPiece(q, end, digitsOf, fracOf)) {
            // Below 10^8: exact as a signed number, whose conversion is one instruction.
            const double v =
                static_cast<double>(static_cast<std::int64_t>(digitsOf)) / kPow10[static_cast<std::size_t>(fracOf)];
            values.push_back(static_cast<float>(withSign(v, negative)));
            if (texts != nullptr) {
                texts->emplace_back(p, static_cast<std::size_t>(end - p));
            }
            p = end + 1;
            continue;
        }
        end = static_cast<const char*>(std::memchr(q, '.', static_cast<std::size_t>(stop - q)));
        storeParsed(std::string_view(p, static_cast<std::size_t>(end - p)), values, texts, notNumbers);
        p = end + 1;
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
    if (blanks) {
        for (std::size_t i = start; i < s.size(); ++i) {
            if (s[i] == '.' || s[i] == ' ') {
                const std::string_view piece = s.substr(start, i - start);
                storeParsed(piece, values, texts, list.notNumbers);
                start = i + 1;
            }
        }
        if (start < s.size()) {
            const std::string_view piece = s.substr(start);
            storeParsed(piece, values, texts, list.notNumbers);
        }
        list.pieces = static_cast<int>(values.size());
        return list;
    }
    // Split and read in one pass: every piece before the last "." ends on a ".".
    const char* const end = s.data() + s.size();
    const std::size_t lastDot = s.rfind('.');
    const char* p = s.data() + start;
    if (lastDot != std::string_view::npos && lastDot >= start) {
        p = readPieces(p, s.data() + lastDot + 1, values, texts, list.notNumbers);
    }
    if (p < end) {
        storeParsed(std::string_view(p, static_cast<std::size_t>(end - p)), values, texts, list.notNumbers);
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

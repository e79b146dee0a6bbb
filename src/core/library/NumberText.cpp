#include "core/library/NumberText.h"

#include "core/library/DigitWords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace qs {

namespace {

// nearbyint for 0 <= v < 2^52, without a library call: adding and removing 2^52 leaves the
// integer the current rounding mode gives, as nearbyint does.
double nearestPositive(double v) {
    constexpr double kTwo52 = 4503599627370496.0;
    return (v + kTwo52) - kTwo52;
}

constexpr std::array<double, 16> kNegativePow10 = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                   1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};

// The 7 significant digits of a (> 0) as an integer m and a power p with a ~ m x 10^p. (The
// negative powers are the literals, which are the correctly rounded quotients 1 / 10^k.)
bool sevenDigits(double a, std::uint64_t& m, int& p) {
    if (!(a >= 1e-15 && a < 1e22)) {
        return false;
    }
    int e = 0; // 10^e <= a < 10^(e+1)
    while (e < 22 && a >= kPow10[static_cast<std::size_t>(e) + 1]) {
        ++e;
    }
    while (e > -15 &&
           a < (e >= 0 ? kPow10[static_cast<std::size_t>(e)] : kNegativePow10[static_cast<std::size_t>(-e)])) {
        --e;
    }
    const int shift = 6 - e;
    const double scaled =
        shift >= 0 ? a * kPow10[static_cast<std::size_t>(shift)] : a / kPow10[static_cast<std::size_t>(-shift)];
    double r = nearestPositive(scaled);
    p = -shift;
    if (r >= 1e7) {
        r = nearestPositive(r / 10.0);
        ++p;
    }
    m = static_cast<std::uint64_t>(r);
    return true;
}

// The text of m x 10^p at to (kNumberTextRoom characters of room), answering its end. Within the
// box the pieces are stored a word at a time (no library call), the end moved by what they hold.
char* writeDigits(char* to, bool negative, std::uint64_t m, int p) {
    // Drop trailing zeros of the fraction (m is never 0 here), then place the comma.
    int frac = p < 0 ? -p : 0;
    while (frac > 0 && m % 10 == 0) {
        m /= 10;
        --frac;
    }
    std::uint64_t word = DigitWord(m);
    const int lead = std::countr_zero(word) / 8; // zero digits in front
    const int n = 8 - lead;
    word = (word >> (8 * lead)) + 0x3030303030303030U; // the digits as characters from the first byte
    *to = '-';
    to += negative ? 1 : 0;
    // Eight bytes of the word at to, the first digit first; the end moves by what they hold.
    const auto put = [&to](std::uint64_t bytes, int count) {
        if constexpr (std::endian::native == std::endian::big) {
            bytes = __builtin_bswap64(bytes);
        }
        std::memcpy(to, &bytes, sizeof bytes);
        to += count;
    };
    const int zerosNeeded = frac == 0 ? std::max(p, 0) : std::max(frac - n, 0);
    if (zerosNeeded > 28) {
        // Far outside the box (the library's scientific form): up to some 330 zeros.
        if (frac == 0) {
            put(word, n);
        } else {
            *to++ = '0';
            *to++ = ',';
        }
        std::memset(to, '0', static_cast<std::size_t>(zerosNeeded));
        to += zerosNeeded;
        if (frac != 0) {
            put(word, n);
        }
        return to;
    }
    // Sign, "0,", 28 zeros and 8 digits at the most: within the room with whole words to spare.
    const auto zeros = [&to](int count) {
        std::memset(to, '0', 28);
        to += count;
    };
    if (frac == 0) {
        put(word, n);
        zeros(p > 0 ? p : 0);
    } else if (n > frac) {
        put(word, n - frac);
        *to++ = ',';
        put(word >> (8 * (n - frac)), frac);
    } else {
        *to++ = '0';
        *to++ = ',';
        zeros(frac - n);
        put(word, n);
    }
    return to;
}

} // namespace

char* WriteNumberText(char* to, double value) {
    if (!std::isfinite(value) || value == 0.0) {
        *to = '0'; // a point must always read back as a number
        return to + 1;
    }
    std::uint64_t m = 0;
    int p = 0;
    if (!sevenDigits(std::fabs(value), m, p)) {
        // Far outside the box: let the library do the rounding on the scientific form.
        std::array<char, 64> buf{};
        const int len = std::snprintf(buf.data(), buf.size(), "%.6e", std::fabs(value));
        const std::string_view text(buf.data(), static_cast<std::size_t>(len));
        const auto ePos = text.find('e');
        m = 0;
        for (const char c : text.substr(0, ePos)) {
            if (c >= '0' && c <= '9') {
                m = m * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
        int exp10 = 0;
        std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
        p = exp10 - 6;
    }
    if (m == 0) {
        *to = '0';
        return to + 1;
    }
    return writeDigits(to, value < 0, m, p);
}

void AppendNumberText(std::string& out, double value) {
    std::array<char, kNumberTextRoom> text{};
    out.append(text.data(), WriteNumberText(text.data(), value));
}

std::string FormatNumberText(double value) {
    std::string out;
    AppendNumberText(out, value);
    return out;
}

std::optional<double> ParseNumberText(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The significant digits (the first 19 of them in m) before and after the separator, as one
    // run with the separator taken out.
    std::uint64_t m = 0;
    int digits = 0;
    int fracDigits = 0;
    bool any = false;
    const auto digitRun = [&](bool fraction) {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            any = true;
            if (m != 0 || text[i] != '0') {
                ++digits;
            }
            m = digits <= 19 ? m * 10 + static_cast<std::uint64_t>(text[i] - '0') : m;
            fracDigits += fraction ? 1 : 0;
        }
    };
    digitRun(false);
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        digitRun(true);
    }
    if (!any) {
        return std::nullopt;
    }
    int exp10 = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExp = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        if (i == text.size()) {
            return std::nullopt;
        }
        // Held far beyond any double's range, so that a long exponent cannot overflow.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exp10 = std::min(exp10 * 10 + (text[i] - '0'), 1000000);
        }
        exp10 = negativeExp ? -exp10 : exp10;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // 64-bit: an exponent near the int limit minus the fraction digits must not overflow.
    const std::int64_t scale = std::int64_t{exp10} - fracDigits;
    double v = 0.0;
    if (digits <= 15 && scale >= -22 && scale <= 22) {
        // Both operands exact: one correctly rounded operation.
        const double dm = static_cast<double>(m);
        v = scale >= 0 ? dm * kPow10[static_cast<std::size_t>(scale)] : dm / kPow10[static_cast<std::size_t>(-scale)];
    } else {
        std::string plain(text);
        for (char& c : plain) {
            c = c == ',' ? '.' : c;
        }
        const char* first = plain.data() + (plain[0] == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(first, plain.data() + plain.size(), v);
        (void)end;
        if (ec != std::errc{}) {
            // Out of range: 0,d1d2... x 10^(digits + scale) is either too small (read as 0, the
            // nearest a number text can mean) or too large.
            v = digits + scale < 0 ? 0.0 : std::numeric_limits<double>::infinity();
        }
        v = std::fabs(v);
    }
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

} // namespace qs

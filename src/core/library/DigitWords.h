#pragma once

#include <array>
#include <cstdint>

// Eight decimal digits held in one 64-bit word, one digit value (0-9) per byte, the most
// significant in the lowest byte (the first in memory on a little-endian processor): the point
// list reader turns such a word into its number and the number writer a number into such a word,
// each with a few multiplications instead of a loop of divisions. Both are checked for every
// number below 10^8 by the exhaustive test.

namespace qs {

// The powers of ten that a double holds exactly: a quotient or product of an exact integer and
// one of them is correctly rounded in one operation.
inline constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// (v × kTimesHundredth) >> 20 is v / 100 for every v below 10^4: 2^20 / 100 rounded up, whose
// error stays below one hundredth there; the product of two such halves side by side stays in
// its 32-bit half.
inline constexpr std::uint64_t kTimesHundredth = 10486;
// (v × kTimesTenth) >> 10 is v / 10 for every v below 100: 2^10 / 10 rounded up, likewise for the
// four 16-bit quarters.
inline constexpr std::uint64_t kTimesTenth = 103;

// The value of the eight digits of word: the pairs first (10 × a pair's first digit + its second,
// one multiplication for all four), then the pairs weighed by 10^6, 10^4, 100 and 1 in two
// multiplications whose sums meet in the upper 32 bits, the weights held in the halves of each
// factor.
constexpr std::uint64_t DigitWordValue(std::uint64_t word) {
    word = word * 10U + (word >> 8U);
    constexpr std::uint64_t kPairs = 0x000000FF000000FFU;
    constexpr std::uint64_t kPairWeights = 100U + (1000000ULL << 32U); // the first and third pair
    constexpr std::uint64_t kNextPairWeights = 1U + (10000ULL << 32U); // the second and fourth
    return (((word & kPairs) * kPairWeights) + (((word >> 16U) & kPairs) * kNextPairWeights)) >> 32U;
}

// The eight digits of m < 10^8 as a word: two halves of four digits, each split into two
// pairs, each pair into two digits, the halves, pairs and digits side by side in the word.
constexpr std::uint64_t DigitWord(std::uint64_t m) {
    const std::uint64_t high = m / 10000;
    std::uint64_t v = high | ((m - high * 10000) << 32U);
    const std::uint64_t hundreds = ((v * kTimesHundredth) >> 20U) & 0x0000007F0000007FU;
    v = hundreds | ((v - hundreds * 100U) << 16U);
    const std::uint64_t tens = ((v * kTimesTenth) >> 10U) & 0x000F000F000F000FU;
    return tens | ((v - tens * 10U) << 8U);
}

} // namespace qs

#include "core/library/DigitWords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Every number the word arithmetic can meet, below 10^8: its word holds its decimal digits (kept
// beside it by counting like an odometer), and the word reads back as the number. A reciprocal
// one too small or a mask one bit too narrow fails here for some number, not for the few a table
// would list.
TEST(DigitWords, EveryNumberBelowTenToTheEightComesBackThroughItsWord) {
    std::array<std::uint8_t, 8> digits{}; // the most significant first
    std::uint64_t wrong = 0;
    std::uint64_t firstWrong = 0;
    for (std::uint64_t m = 0; m < 100000000; ++m) {
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            expected |= std::uint64_t{digits[i]} << (8 * i);
        }
        const std::uint64_t word = qs::DigitWord(m);
        if (word != expected || qs::DigitWordValue(word) != m) {
            firstWrong = wrong == 0 ? m : firstWrong;
            ++wrong;
        }
        for (std::size_t i = digits.size(); i-- > 0;) {
            if (++digits[i] < 10) {
                break;
            }
            digits[i] = 0;
        }
    }
    EXPECT_EQ(wrong, 0U) << "first at " << firstWrong;
}

} // namespace

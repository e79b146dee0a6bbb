#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Number texts of the file: comma decimal separator, at most 7 significant digits, no separator
// for integral values, never an exponent. ParseNumberText reads such a text (and a point as
// separator, or an exponent, too); a text that is not a number reads as nullopt. A value that is
// not finite is written as 0.
std::string FormatNumberText(double value);
void AppendNumberText(std::string& out, double value);
// The same text written at to, which must have room for kNumberTextRoom characters (the text
// itself is far shorter but for values far outside any screen); answers where it ends.
inline constexpr std::size_t kNumberTextRoom = 352;
char* WriteNumberText(char* to, double value);
std::optional<double> ParseNumberText(std::string_view text);

} // namespace qs

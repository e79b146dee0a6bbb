#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The help shown by the rolling panel, as the hidden text box holds it: 33 lines, each ended
// by a carriage return and line feed (UTF-8).
std::string_view HelpText();

// Splits at each "\r\n"; the remainder after the last break is an element too, so the help
// text gives 34 lines, the last one empty.
std::vector<std::string> SplitAtLineBreaks(std::string_view text);

// The line without its leading and trailing blanks, as it is shown.
std::string TrimBlanks(std::string_view line);

} // namespace qs

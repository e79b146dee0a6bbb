#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs::test {

// The split of the format written out plainly, to hold the point-list reader to it: separator
// to blank, skip the first skip characters, blank-separated pieces stored from index 0, later
// entries left as they were; an empty text changes nothing. splitBuffer is grown to
// kSplitBufferSize when smaller; pieces beyond its end are counted but not stored. Returns the
// number of pieces this split found.
int SplitValues(std::string_view text, std::string_view separator, int skip, std::vector<std::string>& splitBuffer);

// What strtod makes of a piece in the file's spelling (comma for point), as a float; 0 when it
// does not read the whole piece. (Hexadecimal, "inf" and "nan" are strtod's own: the tests give
// it none.)
float ReferenceValue(std::string_view piece);

// The number text built from snprintf's correctly rounded 7 significant digits ("%.6e"): the
// comma placed, zeros put in for the magnitude, trailing fraction zeros dropped; "0" for 0 and
// for values that are not finite.
std::string ReferenceNumberText(double value);

} // namespace qs::test

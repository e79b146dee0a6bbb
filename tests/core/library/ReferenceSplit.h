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

} // namespace qs::test

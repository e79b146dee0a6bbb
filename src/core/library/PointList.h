#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The split buffer of the format holds this many pieces; a longer point list is worth a remark.
inline constexpr int kSplitBufferSize = 5001;

// What reading one point list of the file (".0.12,5.64") found.
struct PointList {
    int pieces = 0;
    int notNumbers = 0;
    bool usualForm = true; // "." before every piece, nothing else: the list can be copied whole
};

// Reads a point list as the format splits it: "." and blank separate pieces, the first
// character is skipped, a trailing separator ends no piece, and each piece is the number its
// text reads (0 when it reads as none). values is replaced; texts, when given, receives every
// piece's text so that a list not in the usual form can be written back piece by piece.
PointList ReadPointList(std::string_view list, std::vector<float>& values, std::vector<std::string>* texts);

// The first n pieces of a list in the usual form, with their "." separators.
std::string FirstPieces(std::string&& list, int n);

} // namespace qs

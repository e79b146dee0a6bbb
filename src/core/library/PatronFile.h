#pragma once

#include "core/library/PatronTable.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// SplitValues with the SplitBuffer semantics of the format: separator to blank, skip the first
// skip characters, blank-separated pieces stored from index 0, later entries left as they were.
// Returns the number of pieces stored by this split.
inline constexpr int kSplitBufferSize = 5001;
int SplitValues(std::string_view text, std::string_view separator, int skip, std::vector<std::string>& splitBuffer);

// Number texts of the file: comma decimal separator, at most 7 significant digits, no separator
// for integral values. ParseNumberText reads such a text (and a point as separator too); a text
// that is not a number reads as nullopt.
std::string FormatNumberText(double value);
std::optional<double> ParseNumberText(std::string_view text);

// Windows-1252 on disk, UTF-8 in memory.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold are written as "&#N;" (decimal code point) and read
// back by Utf8FromStored; unmappable is set when that happened.
std::string Utf8ToCp1252(std::string_view utf8, bool* unmappable = nullptr);

// $XDG_CONFIG_HOME/quillstorm/<exeName>.AI, default ~/.config/quillstorm/.
std::filesystem::path PatronFilePath(std::string_view exeName);

struct PatronFileLoad {
    // The "Pos" texts as stored (twips); nullopt when missing or empty.
    std::optional<std::string> posX;
    std::optional<std::string> posY;
    // Things worth telling the user (malformed sections, truncated lists...). Empty when clean.
    std::vector<std::string> problems;
};

// Reads the whole file once and fills slots 0..PatronCount-1 (the table is reset first).
// A missing file is a first start: empty table, no problem reported.
PatronFileLoad LoadPatronFile(const std::filesystem::path& file, PatronTable& table);

struct PatronFileWrite {
    bool ok = true;
    std::string error;                 // why the file could not be replaced; the old file is then kept
    std::vector<std::string> problems; // non-fatal remarks (characters outside Windows-1252...)
};

// Rewrites the file atomically with every stored patron in slot order and "Pos" last.
// The caller copies the list's action column into the table before calling.
PatronFileWrite WritePatronFile(const std::filesystem::path& file, const PatronTable& table, double posX, double posY);

} // namespace qs

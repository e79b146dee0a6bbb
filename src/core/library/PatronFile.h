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
// skip characters, blank-separated pieces stored from index 0, later entries left as they were;
// an empty text changes nothing. splitBuffer is grown to kSplitBufferSize when smaller; pieces
// beyond its end are counted but not stored. Returns the number of pieces this split found.
inline constexpr int kSplitBufferSize = 5001;
int SplitValues(std::string_view text, std::string_view separator, int skip, std::vector<std::string>& splitBuffer);

// Number texts of the file: comma decimal separator, at most 7 significant digits, no separator
// for integral values, never an exponent. ParseNumberText reads such a text (and a point as
// separator, or an exponent, too); a text that is not a number reads as nullopt. A value that is
// not finite is written as 0.
std::string FormatNumberText(double value);
void AppendNumberText(std::string& out, double value);
std::optional<double> ParseNumberText(std::string_view text);

// Windows-1252 on disk, UTF-8 in memory. Every byte reads and writes back unchanged (the five
// bytes 1252 leaves unassigned stand for the C1 controls of the same value). A character that
// 1252 cannot hold becomes "?" and sets unmappable; the patron file never hands it one, because
// such values are stored encoded first (see ProfileFile.h).
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8, bool* unmappable = nullptr);
// The 1252 byte of a code point, -1 when there is none.
int Cp1252Byte(char32_t cp);

// $XDG_CONFIG_HOME/quillstorm/<exeName>.AI (an absolute XDG_CONFIG_HOME only), default
// ~/.config/quillstorm/. Only the last component of exeName counts, without its extension, so
// that no program name can lead the file elsewhere; an empty one gives "quillstorm".
std::filesystem::path PatronFilePath(std::string_view exeName);

struct PatronFileLoad {
    // The "Pos" texts as stored (twips); nullopt when missing or empty.
    std::optional<std::string> posX;
    std::optional<std::string> posY;
    // Things worth telling the user (malformed sections, truncated lists...), in French as the
    // rest of the interface. Empty when clean.
    std::vector<std::string> problems;
    // Where a copy of the original file was kept because the table could not hold all of it.
    std::optional<std::filesystem::path> keptCopy;
};

// Reads the whole file once and fills slots 0..PatronCount-1 (the table is reset first).
// A missing file is a first start: empty table, no problem reported.
// Each patron section is read on its own, so two sections of the same name never share values;
// a section's key "Nom", when present, holds the patron's real name (see WritePatronFile).
// A missing or non-numeric "Ind" takes the number of points the lists hold; an "Ind" above them
// is lowered to what they hold; a patron never receives another patron's points. When the file
// holds something the table cannot (a 102nd patron section, values beyond "Ind"), a copy of the
// file is kept beside it before anything is dropped.
PatronFileLoad LoadPatronFile(const std::filesystem::path& file, PatronTable& table);

struct PatronFileWrite {
    bool ok = true;
    std::string error;                 // why the file could not be replaced; the old file is then kept
    std::vector<std::string> problems; // non-fatal remarks (an unreadable old file moved aside...)
};

// Rewrites the file atomically with every stored patron in slot order and "Pos" last: a
// temporary file in the same folder (mode 0600) is written, flushed to disk and renamed over
// the old one; the folder is created (0700) when missing. On failure the old file stays as it
// was and ok is false.
// A patron whose name could not be told apart from another section (a name already used in any
// case, any case of "Pos") or could not stand in a section line (blanks at its ends, characters
// outside Windows-1252) gets a section name of its own, made from the name and "#2", "#3"...,
// and its real name in the key "Nom". Other patrons are written exactly as the format says.
// The caller copies the list's action column into the table before calling.
PatronFileWrite WritePatronFile(const std::filesystem::path& file, const PatronTable& table, double posX, double posY);

} // namespace qs

#pragma once

#include "core/library/PatronTable.h"
#include "platform/Result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// An application name that can stand in a patron's "Action.<name>" key and read back the same: not
// empty, no "=", no line break or other control character, no blank at either end, only
// characters of Windows-1252.
bool IsStorableApplicationName(std::string_view application);

// <exeName>.AI in the settings folder (see SettingsFolder). Only the last component of exeName
// counts, without its extension, so that no program name can lead the file elsewhere; an empty
// one gives "quillstorm".
std::filesystem::path PatronFilePath(std::string_view exeName);

// At a first start, when only the place an earlier version used (old) holds a patron file, its
// bytes are written to file; old stays as it was. Nothing happens when file exists or old is
// empty or missing. Fails, saying why, when old cannot be read or file cannot be written.
Result AdoptOldPatronFile(const std::filesystem::path& file, const std::filesystem::path& old);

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

// Writes the patrons of the given slots (stored ones only, in that order) into a patron file of
// the same format, without the window's "Pos": another machine's Quillstorm imports it, and an
// older version reads it as its own patron file. Atomic like the rewrite; on failure nothing is
// left at file and error says why in French.
PatronFileWrite ExportPatronFile(const std::filesystem::path& file, const PatronTable& table,
                                 const std::vector<int>& slots);

// A patron file larger than this is not imported: a full table of 101 patrons of 5001 points
// fits in a tenth of it.
inline constexpr std::uintmax_t kMegabyte = std::uintmax_t{1024} * 1024;
inline constexpr std::uintmax_t kImportLimitBytes = 16 * kMegabyte;

struct PatronImport {
    bool ok = false;   // the file was read as a patron file (even when nothing could be added)
    std::string error; // why not, in French; nothing was added then
    int added = 0;
    int leftOutLimit = 0;     // the table had reached 100 patrons
    int leftOutDuplicate = 0; // the same name and the same points are in the table already
    int badEntries = 0;       // sections that are no patron (no points, unreadable lists)
    std::vector<int> addedSlots;
    // Remarks about the entries read, as the load of the patron file makes them.
    std::vector<std::string> problems;
};

// Reads a patron file and adds its patrons to the table, in the file's order, while the table
// holds fewer than 100 (kSaveLimit); the rest are counted. The file is only read (no copy is kept
// beside it, whatever it holds), and the table's own file is not touched: it is written the usual
// way later.
PatronImport ImportPatronFile(const std::filesystem::path& file, PatronTable& table);

// "3 patrons importés ; 2 laissés de côté : limite de 100 patrons atteinte." and so on.
std::string ImportSummary(const PatronImport& result);

} // namespace qs

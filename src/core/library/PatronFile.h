#pragma once

#include "core/library/PatronTable.h"
#include "platform/Result.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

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

} // namespace qs

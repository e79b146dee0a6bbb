#pragma once

#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

// The files of the program on the system's own file system. One back-end per system, chosen by
// the build; failure messages are French and say why.

// Reads the whole file in one go. A missing file is no failure: bytes stay empty and missing is
// set, so that a first start can be told from a file that cannot be read.
Result ReadWholeFile(const std::filesystem::path& file, std::string& bytes, bool& missing);

// True when the file exists, is no folder, and cannot be opened for reading.
bool IsUnreadableFile(const std::filesystem::path& file);

// Creates the folder (and its parents) when missing, the folder itself readable by the user
// only (0700).
Result EnsurePrivateFolder(const std::filesystem::path& folder);

// Replaces file with bytes: a temporary file beside it (mode 0600), flushed to disk, renamed over
// the old one, the folder flushed too. The folder is created (0700) when missing. On failure the
// old file is untouched and the temporary one removed.
Result ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Keeps the file under a free name beside it ("<name>.bak", "<name>.bak2", ...): a copy, or the
// file itself moved when move is set. kept names the copy when it succeeded.
Result KeepAside(const std::filesystem::path& file, bool move, std::filesystem::path& kept);

// The user's home folder; empty when the system knows none.
std::filesystem::path HomeFolder();

// The folder of the program's own settings: $XDG_CONFIG_HOME/quillstorm (an absolute
// XDG_CONFIG_HOME only), else ~/.config/quillstorm, on POSIX; %APPDATA%\Quillstorm on Windows.
std::filesystem::path SettingsFolder();

// Where earlier versions kept a settings file of that name, to be read once when the settings
// folder has none yet: the Windows directory on Windows; empty on POSIX, where there was none.
std::filesystem::path OldSettingsFile(const std::filesystem::path& fileName);

} // namespace qs

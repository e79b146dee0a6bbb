#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file in one go; error says why when it failed.
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

// Creates the folder (and its parents) when missing, the folder itself readable by the user
// only (0700). False with error set when it cannot be made.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& error);

// Replaces file with bytes: a temporary file beside it (mode 0600), flushed to disk, renamed over
// the old one, the folder flushed too. The folder is created (0700) when missing. On failure the
// old file is untouched, the temporary one removed, and error says why.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Keeps the file under a free name beside it ("<name>.bak", "<name>.bak2", ...): a copy, or the
// file itself moved when move is set. nullopt when that failed (error says why).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, bool move, std::string& error);

} // namespace qs

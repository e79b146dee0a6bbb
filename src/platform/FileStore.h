#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qs {

// The files of the program on the system's own file system. One back-end per system, chosen by
// the build; failure messages are French and say why.

// The bytes of a whole file in a buffer of their own. Unlike a std::string, the buffer is not
// cleared before the read fills it: a patron file is large and is read at every start.
class FileBytes {
public:
    std::string_view view() const { return {m_data.get(), m_size}; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    char* data() { return m_data.get(); }
    // Room for n bytes in all; the bytes held are kept, the new room is left as it is.
    void reserve(std::size_t n) {
        if (n <= m_capacity) {
            return;
        }
        auto bigger = std::make_unique_for_overwrite<char[]>(n);
        if (m_size > 0) {
            std::memcpy(bigger.get(), m_data.get(), m_size);
        }
        m_data = std::move(bigger);
        m_capacity = n;
    }
    // The first n bytes of the room count as read (n at most the capacity).
    void setSize(std::size_t n) { m_size = n; }
    void clear() { m_size = 0; }
    // The buffer handed over (size() bytes of it read); this one is left empty.
    std::unique_ptr<char[]> release() {
        m_size = 0;
        m_capacity = 0;
        return std::move(m_data);
    }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Reads the whole file in one go. A missing file is no failure: bytes stay empty and missing is
// set, so that a first start can be told from a file that cannot be read.
Result ReadWholeFile(const std::filesystem::path& file, FileBytes& bytes, bool& missing);
// The same into a string, for files that are small.
inline Result ReadWholeFile(const std::filesystem::path& file, std::string& bytes, bool& missing) {
    FileBytes read;
    Result result = ReadWholeFile(file, read, missing);
    bytes.assign(read.view());
    return result;
}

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

// The folder of the program's state, where a copy of the patrons is kept when the patron file
// cannot be written at an end nobody waits on: $XDG_STATE_HOME/quillstorm (absolute only), else
// ~/.local/state/quillstorm, on POSIX; %LOCALAPPDATA%\Quillstorm on Windows.
std::filesystem::path StateFolder();

// Where earlier versions kept a settings file of that name, to be read once when the settings
// folder has none yet: the Windows directory on Windows; empty on POSIX, where there was none.
std::filesystem::path OldSettingsFile(const std::filesystem::path& fileName);

} // namespace qs

#include "platform/FileStore.h"

#include "platform/win32/WinText.h"

#include <string>
#include <system_error>

#include <windows.h>

#include <shlobj.h>

namespace qs {

namespace fs = std::filesystem;
using win32::Describe;
using win32::Utf8;

namespace {

// Closes a file handle on every way out.
class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_h; }
    bool close() {
        const bool closed = !valid() || CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_h;
};

HANDLE openForReading(const fs::path& file) {
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 1U << 30 ? DWORD{1U << 30} : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (WriteFile(h, bytes.data(), chunk, &written, nullptr) == FALSE) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::string quoted(const fs::path& p) {
    return "« " + Utf8(p.native()) + " »";
}

} // namespace

Result ReadWholeFile(const fs::path& file, FileBytes& bytes, bool& missing) {
    bytes.clear();
    missing = false;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
        return missing ? Result::Ok() : Result::Failed(Describe(err));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Result::Failed("ce n'est pas un fichier ordinaire");
    }
    const Handle h(openForReading(file));
    if (!h.valid()) {
        return Result::Failed(Describe(GetLastError()));
    }
    // Room for the whole file and one byte more, so that its end is seen without growing.
    LARGE_INTEGER size{};
    const std::size_t expected =
        GetFileSizeEx(h.get(), &size) != FALSE && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
    bytes.reserve(expected + 1 > 4096 ? expected + 1 : 4096);
    for (;;) {
        if (bytes.size() == bytes.capacity()) {
            bytes.reserve(bytes.capacity() * 2);
        }
        const std::size_t room = bytes.capacity() - bytes.size();
        const DWORD chunk = room > 1U << 30 ? DWORD{1U << 30} : static_cast<DWORD>(room);
        DWORD n = 0;
        if (ReadFile(h.get(), bytes.data() + bytes.size(), chunk, &n, nullptr) == FALSE) {
            const DWORD err = GetLastError();
            bytes.clear();
            return Result::Failed("lecture interrompue : " + Describe(err));
        }
        if (n == 0) {
            return Result::Ok();
        }
        bytes.setSize(bytes.size() + n);
    }
}

bool IsUnreadableFile(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false; // nothing to lose, or a folder that the replace will refuse to take over
    }
    const Handle h(openForReading(file));
    return !h.valid();
}

// The user's profile already keeps its folders to the user; a new folder inherits that.
Result EnsurePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        return Result::Ok();
    }
    if (!fs::create_directories(folder, ec) && ec) {
        return Result::Failed("le dossier " + quoted(folder) + " n'a pu être créé : " + ec.message());
    }
    return Result::Ok();
}

Result ReplaceFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path().empty() ? fs::path(L".") : file.parent_path();
    if (Result made = EnsurePrivateFolder(folder); !made) {
        return made;
    }
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Result::Failed("le fichier ne peut être remplacé : " + quoted(file) + " est un dossier");
    }
    wchar_t tempName[MAX_PATH + 1] = {};
    if (GetTempFileNameW(folder.c_str(), L"qs", 0, tempName) == 0) {
        return Result::Failed("fichier temporaire impossible dans " + quoted(folder) + " : " +
                              Describe(GetLastError()));
    }
    const fs::path temp(tempName);
    {
        Handle h(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const bool written = h.valid() && writeAll(h.get(), bytes) && FlushFileBuffers(h.get()) != FALSE;
        const DWORD writeErr = GetLastError();
        if (!h.close() || !written) {
            const DWORD err = written ? GetLastError() : writeErr;
            DeleteFileW(temp.c_str());
            return Result::Failed("écriture impossible : " + Describe(err));
        }
    }
    // A rename over the old file, in one step on the file system. ReplaceFileW would also carry
    // over the old file's rights and streams, which the patron file has none of; where it fails
    // it leaves a temporary file of its own beside the target (Wine), and Wine's takes a folder in
    // the file's place for a file.
    if (MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        const DWORD err = GetLastError();
        DeleteFileW(temp.c_str());
        return Result::Failed("le fichier ne peut être remplacé : " + Describe(err));
    }
    return Result::Ok();
}

Result KeepAside(const fs::path& file, bool move, fs::path& kept) {
    for (int n = 1; n <= 999; ++n) {
        fs::path candidate = file;
        candidate += n == 1 ? std::wstring(L".bak") : L".bak" + std::to_wstring(n);
        if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
            continue;
        }
        const BOOL done = move ? MoveFileExW(file.c_str(), candidate.c_str(), MOVEFILE_WRITE_THROUGH)
                               : CopyFileW(file.c_str(), candidate.c_str(), TRUE);
        if (done == FALSE) {
            return Result::Failed(Describe(GetLastError()));
        }
        kept = candidate;
        return Result::Ok();
    }
    return Result::Failed("aucun nom libre pour la copie");
}

namespace {

fs::path knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    fs::path folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && path != nullptr) {
        folder = path;
    }
    CoTaskMemFree(path);
    return folder;
}

} // namespace

fs::path HomeFolder() {
    return knownFolder(FOLDERID_Profile);
}

fs::path SettingsFolder() {
    const fs::path appData = knownFolder(FOLDERID_RoamingAppData);
    return appData.empty() ? appData : appData / L"Quillstorm";
}

fs::path StateFolder() {
    const fs::path local = knownFolder(FOLDERID_LocalAppData);
    return local.empty() ? local : local / L"Quillstorm";
}

fs::path OldSettingsFile(const fs::path& fileName) {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) {
        return {};
    }
    return fs::path(folder) / fileName;
}

} // namespace qs

#include "platform/FileStore.h"

#include "platform/posix/SystemCalls.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace qs {

namespace fs = std::filesystem;
using posix::Calls;

namespace {

std::string describe(int err) {
    return std::generic_category().message(err);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Calls().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Appends the rest of the file; errno says why when it fails.
bool readAll(int fd, std::string& bytes) {
    std::array<char, std::size_t{65536}> buffer{};
    for (;;) {
        const ssize_t n = Calls().read(fd, buffer.data(), buffer.size());
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

void syncFolder(const fs::path& folder) {
    const int fd = Calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        Calls().fsync(fd);
        Calls().close(fd);
    }
}

} // namespace

Result ReadWholeFile(const fs::path& file, std::string& bytes, bool& missing) {
    bytes.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    missing = status.type() == fs::file_type::not_found;
    if (missing) {
        return Result::Ok();
    }
    if (ec || !fs::is_regular_file(status)) {
        return Result::Failed(ec ? ec.message() : "ce n'est pas un fichier ordinaire");
    }
    const int fd = Calls().open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        return Result::Failed(describe(errno));
    }
    struct stat st {};
    if (Calls().fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    const bool read = readAll(fd, bytes);
    const int readErr = errno;
    Calls().close(fd);
    if (!read) {
        bytes.clear();
        return Result::Failed("lecture interrompue : " + describe(readErr));
    }
    return Result::Ok();
}

bool IsUnreadableFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)) || fs::is_directory(file, ec)) {
        return false; // nothing to lose, or a folder that the rename will refuse to replace
    }
    const int fd = Calls().open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        return true;
    }
    Calls().close(fd);
    return false;
}

Result EnsurePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        return Result::Ok();
    }
    if (!fs::create_directories(folder, ec) && ec) {
        return Result::Failed("le dossier « " + folder.string() + " » n'a pu être créé : " + ec.message());
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return Result::Ok();
}

Result ReplaceFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (Result made = EnsurePrivateFolder(folder); !made) {
        return made;
    }
    std::string name = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    const int fd = Calls().mkstemp(tmpl.data());
    if (fd < 0) {
        return Result::Failed("fichier temporaire impossible dans « " + folder.string() + " » : " + describe(errno));
    }
    const fs::path temp(tmpl.data());
    Calls().fchmod(fd, S_IRUSR | S_IWUSR);
    const bool written = writeAll(fd, bytes) && Calls().fsync(fd) == 0;
    const int writeErr = errno;
    if (Calls().close(fd) != 0 || !written) {
        const int err = written ? errno : writeErr;
        Calls().unlink(temp.c_str());
        return Result::Failed("écriture impossible : " + describe(err));
    }
    if (Calls().rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        Calls().unlink(temp.c_str());
        return Result::Failed("le fichier ne peut être remplacé : " + describe(err));
    }
    syncFolder(folder);
    return Result::Ok();
}

Result KeepAside(const fs::path& file, bool move, fs::path& kept) {
    std::error_code ec;
    for (int n = 1; n <= 999; ++n) {
        fs::path candidate = file;
        candidate += n == 1 ? std::string(".bak") : ".bak" + std::to_string(n);
        if (fs::exists(candidate, ec) || ec) {
            continue;
        }
        if (move) {
            fs::rename(file, candidate, ec);
        } else {
            fs::copy_file(file, candidate, fs::copy_options::none, ec);
            if (!ec) {
                fs::permissions(candidate, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                                ec);
                ec.clear();
            }
        }
        if (ec) {
            return Result::Failed(ec.message());
        }
        kept = candidate;
        return Result::Ok();
    }
    return Result::Failed("aucun nom libre pour la copie");
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? fs::path(pw->pw_dir) : fs::path();
}

} // namespace qs

#include "core/library/FileStore.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define QS_HAVE_POSIX_FILES 1
#endif

namespace qs {

namespace fs = std::filesystem;

namespace {

std::string describe(int err) {
    return std::generic_category().message(err);
}

#ifdef QS_HAVE_POSIX_FILES
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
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

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

ReadStatus ReadWholeFile(const fs::path& file, std::string& bytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        return ReadStatus::Missing;
    }
    if (ec || !fs::is_regular_file(status)) {
        error = ec ? ec.message() : "ce n'est pas un fichier ordinaire";
        return ReadStatus::Failed;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = describe(errno);
        return ReadStatus::Failed;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0 && !in.read(bytes.data(), size)) {
        error = "lecture interrompue";
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

bool EnsurePrivateFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        return true;
    }
    if (!fs::create_directories(folder, ec) && ec) {
        error = "le dossier « " + folder.string() + " » n'a pu être créé : " + ec.message();
        return false;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!EnsurePrivateFolder(folder, error)) {
        return false;
    }
#ifdef QS_HAVE_POSIX_FILES
    std::string name = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        error = "fichier temporaire impossible dans « " + folder.string() + " » : " + describe(errno);
        return false;
    }
    const fs::path temp(tmpl.data());
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErr = errno;
    if (::close(fd) != 0 || !written) {
        error = "écriture impossible : " + describe(written ? errno : writeErr);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "le fichier ne peut être remplacé : " + describe(errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
#else
    const fs::path temp = folder / (file.filename().string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = "écriture impossible";
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    fs::rename(temp, file, ec);
    if (ec) {
        error = "le fichier ne peut être remplacé : " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
#endif
}

std::optional<fs::path> KeepAside(const fs::path& file, bool move, std::string& error) {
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
            error = ec.message();
            return std::nullopt;
        }
        return candidate;
    }
    error = "aucun nom libre pour la copie";
    return std::nullopt;
}

} // namespace qs

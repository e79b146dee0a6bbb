#include "platform/FileStore.h"

#include "platform/posix/SystemCalls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace qs {

namespace fs = std::filesystem;
using posix::Calls;

namespace {

// The system's own texts are English; the common ones come first in French, the system's text
// after them for whoever searches it.
std::string describe(int err) {
    std::string system = std::generic_category().message(err);
    const char* french = nullptr;
    switch (err) {
    case EACCES:
    case EPERM:
        french = "permission refusée";
        break;
    case ENOSPC:
        french = "plus de place sur le disque";
        break;
    case EDQUOT:
        french = "quota du disque atteint";
        break;
    case EROFS:
        french = "système de fichiers en lecture seule";
        break;
    case EISDIR:
        french = "c'est un dossier";
        break;
    case ENOENT:
        french = "fichier ou dossier introuvable";
        break;
    default:
        return system;
    }
    return std::string(french) + " (" + system + ")";
}

std::string describe(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category() ? describe(ec.value())
                                                                                               : ec.message();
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

// Appends the rest of the file; errno says why when it fails. The bytes go straight into the
// buffer (the caller gave it room for the file's size and one more, so that the end is seen
// without growing): a patron file is large and is not copied a second time.
bool readAll(int fd, FileBytes& bytes) {
    bytes.reserve(std::max(bytes.capacity(), bytes.size() + std::size_t{4096}));
    for (;;) {
        if (bytes.size() == bytes.capacity()) {
            bytes.reserve(bytes.capacity() * 2);
        }
        const ssize_t n = Calls().read(fd, bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.setSize(bytes.size() + static_cast<std::size_t>(n));
    }
}

void syncFolder(const fs::path& folder) {
    const int fd = Calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        Calls().fsync(fd);
        Calls().close(fd);
    }
}

// Temporary files of a rewrite are named ".<file>.<pid>-<suffix>", so that the next rewrite
// can tell those of a program that died from those of one still writing.
std::string temporaryPrefix(const std::string& name) {
    return "." + name + ".";
}

bool isProcessGone(std::string_view pidText) {
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc{} || end != pidText.data() + pidText.size() || pid <= 0) {
        return false;
    }
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes what rewrites killed half-way left behind: temporary files of processes that are gone,
// and those of the earlier naming (".<file>.XXXXXX", six random characters), which no running
// copy of this program makes any more.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string_view rest = std::string_view(entry).substr(prefix.size());
        const std::size_t dash = rest.find('-');
        const bool stale =
            dash == std::string_view::npos
                ? rest.size() == 6 &&
                      std::all_of(rest.begin(), rest.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })
                : isProcessGone(rest.substr(0, dash));
        if (stale && it->is_regular_file(ec)) {
            Calls().unlink(it->path().c_str());
        }
    }
}

// Names the complete unnamed file for the rename; temp receives the name.
bool linkUnnamed(int fd, const fs::path& folder, const std::string& prefix, fs::path& temp) {
    for (int n = 0; n < 100; ++n) {
        fs::path candidate = folder / (prefix + "n" + std::to_string(n));
        if (Calls().linkUnnamed(fd, candidate.c_str()) == 0) {
            temp = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// The file a rewrite replaces: the end of a chain of symbolic links (dotfile managers link the
// file from elsewhere), so that the link stays and its target is what changes.
Result followLinks(const fs::path& file, fs::path& target) {
    target = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) {
            return Result::Ok();
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            return Result::Failed("le lien « " + target.string() + " » ne peut être lu : " + describe(ec));
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return Result::Failed("« " + file.string() + " » est une boucle de liens symboliques");
}

} // namespace

Result ReadWholeFile(const fs::path& file, FileBytes& bytes, bool& missing) {
    bytes.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    missing = status.type() == fs::file_type::not_found;
    if (missing) {
        return Result::Ok();
    }
    if (ec || !fs::is_regular_file(status)) {
        return Result::Failed(ec ? describe(ec) : "ce n'est pas un fichier ordinaire");
    }
    const int fd = Calls().open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        return Result::Failed(describe(errno));
    }
    struct stat st {};
    if (Calls().fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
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
        return Result::Failed("le dossier « " + folder.string() + " » n'a pu être créé : " + describe(ec));
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return Result::Ok();
}

Result ReplaceFileAtomically(const fs::path& file, std::string_view bytes) {
    fs::path target;
    if (Result found = followLinks(file, target); !found) {
        return found;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (Result made = EnsurePrivateFolder(folder); !made) {
        return made;
    }
    removeStaleTemporaries(folder, target.filename().string());
    const std::string prefix = temporaryPrefix(target.filename().string()) + std::to_string(::getpid()) + "-";

    // A file that has no name until it is complete: a crash at any moment before the link
    // leaves nothing behind.
    fs::path temp;
    int fd = Calls().openUnnamed(folder.c_str());
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        std::string name = (folder / (prefix + "XXXXXX")).string();
        std::vector<char> tmpl(name.begin(), name.end());
        tmpl.push_back('\0');
        fd = Calls().mkstemp(tmpl.data());
        if (fd < 0) {
            return Result::Failed("fichier temporaire impossible dans « " + folder.string() +
                                  " » : " + describe(errno));
        }
        temp = tmpl.data();
        Calls().fchmod(fd, S_IRUSR | S_IWUSR);
    }
    bool written = writeAll(fd, bytes) && Calls().fsync(fd) == 0;
    int err = errno;
    if (written && unnamed) {
        written = linkUnnamed(fd, folder, prefix, temp);
        err = errno;
    }
    if (Calls().close(fd) != 0 || !written) {
        err = written ? errno : err;
        if (!temp.empty()) {
            Calls().unlink(temp.c_str());
        }
        return Result::Failed("écriture impossible : " + describe(err));
    }
    if (Calls().rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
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
            return Result::Failed(describe(ec));
        }
        kept = candidate;
        return Result::Ok();
    }
    return Result::Failed("aucun nom libre pour la copie");
}

fs::path SettingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "quillstorm";
    }
    return HomeFolder() / ".config" / "quillstorm";
}

fs::path StateFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "quillstorm";
    }
    const fs::path home = HomeFolder();
    return home.empty() ? home : home / ".local" / "state" / "quillstorm";
}

fs::path OldSettingsFile(const fs::path&) {
    return {};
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

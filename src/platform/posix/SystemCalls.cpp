#include "platform/posix/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::posix {
namespace {

SystemCalls& current() {
    static SystemCalls calls = RealSystemCalls();
    return calls;
}

} // namespace

SystemCalls RealSystemCalls() {
    SystemCalls c;
    c.open = [](const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); };
    c.mkstemp = [](char* pathTemplate) { return ::mkstemp(pathTemplate); };
    c.openUnnamed = [](const char* folder) {
#ifdef O_TMPFILE
        return ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
#else
        (void)folder;
        errno = EOPNOTSUPP;
        return -1;
#endif
    };
    c.linkUnnamed = [](int fd, const char* path) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
    };
    c.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
    c.fstat = [](int fd, struct stat* st) { return ::fstat(fd, st); };
    c.read = [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); };
    c.write = [](int fd, const void* buffer, size_t size) { return ::write(fd, buffer, size); };
    c.fsync = [](int fd) { return ::fsync(fd); };
    c.close = [](int fd) { return ::close(fd); };
    c.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    c.unlink = [](const char* path) { return ::unlink(path); };
    return c;
}

const SystemCalls& Calls() {
    return current();
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls calls) : m_saved(std::exchange(current(), std::move(calls))) {}

ScopedSystemCalls::~ScopedSystemCalls() {
    current() = std::move(m_saved);
}

} // namespace qs::posix

#pragma once

// Private to the back-ends of a POSIX system and their tests: every system call of the file store
// (and the autostart entry's removal) goes through this table, so that a test can make any one of them fail (a disk
// that fills up, a folder that refuses a rename...) whoever runs it, root included.
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace qs::posix {

struct SystemCalls {
    std::function<int(const char* path, int flags)> open;
    std::function<int(char* pathTemplate)> mkstemp;
    // A file for writing (mode 0600) that has no name in folder until linkUnnamed gives it one;
    // -1 where the system or the file system cannot make such a file.
    std::function<int(const char* folder)> openUnnamed;
    std::function<int(int fd, const char* path)> linkUnnamed;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd, struct stat* st)> fstat;
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    std::function<ssize_t(int fd, const void* buffer, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};

// The system's own calls.
SystemCalls RealSystemCalls();

// The calls in use: the system's own unless a test steers them.
const SystemCalls& Calls();

// Puts other calls in place for its lifetime (tests only; one at a time).
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(SystemCalls calls);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

private:
    SystemCalls m_saved;
};

} // namespace qs::posix

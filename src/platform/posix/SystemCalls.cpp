#include "platform/posix/SystemCalls.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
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

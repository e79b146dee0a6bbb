// The action of the release benchmark: writes the moment it starts (steady clock, nanoseconds)
// into the file named by QS_STAMP_FILE, then ends.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

int main() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = std::getenv("QS_STAMP_FILE");
    if (path == nullptr) {
        return 1;
    }
    char text[32];
    const int n =
        std::snprintf(text, sizeof text, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return 1;
    }
    const bool written = ::write(fd, text, static_cast<std::size_t>(n)) == n;
    ::close(fd);
    return written ? 0 : 1;
}

#include "platform/FileStore.h"

#include "platform/posix/SystemCalls.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qs {
namespace {

using posix::RealSystemCalls;
using posix::ScopedSystemCalls;
using posix::SystemCalls;

using test::readBytes;
using test::writeBytes;

std::string reason(int err) {
    return std::generic_category().message(err);
}

class FileStoreTest : public test::ScratchFolderTest {
protected:
    long entries() const { return std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()); }
};

// Each row makes one system call of the rewrite fail the way a real system does; the old file
// must come through untouched, with no temporary file left beside it.
TEST_F(FileStoreTest, FailedReplaceKeepsTheOldFileWhicheverCallFails) {
    struct Case {
        const char* what;
        void (*steer)(SystemCalls&);
        int err;
    };
    const Case cases[] = {
        {"write fails half-way",
         [](SystemCalls& c) {
             c.write = [real = c.write, calls = 0](int fd, const void* buffer, size_t size) mutable -> ssize_t {
                 if (++calls == 1) {
                     return real(fd, buffer, size / 2);
                 }
                 errno = EIO;
                 return -1;
             };
         },
         EIO},
        {"disk full",
         [](SystemCalls& c) {
             c.write = [](int, const void*, size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         },
         ENOSPC},
        {"fsync fails",
         [](SystemCalls& c) {
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         EIO},
        {"close reports a late write error",
         [](SystemCalls& c) {
             c.close = [real = c.close](int fd) {
                 real(fd);
                 errno = EDQUOT;
                 return -1;
             };
         },
         EDQUOT},
        {"rename fails",
         [](SystemCalls& c) {
             c.rename = [](const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         EXDEV},
        {"read-only folder",
         [](SystemCalls& c) {
             c.mkstemp = [](char*) {
                 errno = EACCES;
                 return -1;
             };
         },
         EACCES},
    };
    const fs::path file = m_dir / "q.AI";
    for (const Case& c : cases) {
        writeBytes(file, "[A]\r\nInd=0\r\n");
        SystemCalls calls = RealSystemCalls();
        c.steer(calls);
        const ScopedSystemCalls steered(calls);
        const Result r = ReplaceFileAtomically(file, std::string(100000, 'x'));
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.message().find(reason(c.err)), std::string::npos) << c.what << ": " << r.message();
        EXPECT_EQ(readBytes(file), "[A]\r\nInd=0\r\n") << c.what;
        EXPECT_EQ(entries(), 1) << c.what << ": a temporary file was left";
    }
}

TEST_F(FileStoreTest, ReplaceWritesEverythingThroughShortWrites) {
    SystemCalls calls = RealSystemCalls();
    calls.write = [real = calls.write](int fd, const void* buffer, size_t size) {
        return real(fd, buffer, std::min<size_t>(size, 7));
    };
    const ScopedSystemCalls steered(calls);
    const std::string bytes(5000, 'y');
    ASSERT_TRUE(ReplaceFileAtomically(m_dir / "q.AI", bytes).ok());
    EXPECT_EQ(readBytes(m_dir / "q.AI"), bytes);
}

TEST_F(FileStoreTest, ReadsWholeFilesAndSaysWhyOneCannotBeRead) {
    const fs::path file = m_dir / "q.AI";
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    writeBytes(file, big);
    struct Case {
        const char* what;
        void (*steer)(SystemCalls&);
        int err; // 0: the read succeeds
    };
    const Case cases[] = {
        {"the system's calls", [](SystemCalls&) {}, 0},
        {"short reads",
         [](SystemCalls& c) {
             c.read = [real = c.read](int fd, void* buffer, size_t size) {
                 return real(fd, buffer, std::min<size_t>(size, 1000));
             };
         },
         0},
        {"unreadable file",
         [](SystemCalls& c) {
             c.open = [](const char*, int) {
                 errno = EACCES;
                 return -1;
             };
         },
         EACCES},
        {"read fails part way",
         [](SystemCalls& c) {
             c.read = [real = c.read, calls = 0](int fd, void* buffer, size_t size) mutable -> ssize_t {
                 if (++calls == 1) {
                     return real(fd, buffer, size);
                 }
                 errno = EIO;
                 return -1;
             };
         },
         EIO},
    };
    for (const Case& c : cases) {
        SystemCalls calls = RealSystemCalls();
        c.steer(calls);
        const ScopedSystemCalls steered(calls);
        std::string bytes = "left over";
        bool missing = true;
        const Result r = ReadWholeFile(file, bytes, missing);
        EXPECT_FALSE(missing) << c.what;
        EXPECT_EQ(IsUnreadableFile(file), c.err == EACCES) << c.what;
        if (c.err == 0) {
            EXPECT_TRUE(r.ok()) << c.what << ": " << r.message();
            EXPECT_EQ(bytes, big) << c.what;
        } else {
            EXPECT_FALSE(r.ok()) << c.what;
            EXPECT_NE(r.message().find(reason(c.err)), std::string::npos) << c.what << ": " << r.message();
            EXPECT_TRUE(bytes.empty()) << c.what;
        }
    }
    std::string bytes;
    bool missing = false;
    EXPECT_TRUE(ReadWholeFile(m_dir / "none.AI", bytes, missing).ok());
    EXPECT_TRUE(missing);
    EXPECT_FALSE(IsUnreadableFile(m_dir / "none.AI"));
    EXPECT_FALSE(ReadWholeFile(m_dir, bytes, missing).ok()); // a folder is no file
    EXPECT_FALSE(IsUnreadableFile(m_dir));
}

TEST(HomeFolder, IsHomeOrElseThePasswordEntry) {
    const char* saved = std::getenv("HOME");
    const std::string home = saved != nullptr ? saved : "";
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(HomeFolder(), fs::path("/home/u"));
    ::setenv("HOME", "", 1);
    const passwd* pw = ::getpwuid(::getuid());
    EXPECT_EQ(HomeFolder(), pw != nullptr && pw->pw_dir != nullptr ? fs::path(pw->pw_dir) : fs::path());
    saved != nullptr ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace qs

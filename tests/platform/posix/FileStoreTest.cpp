#include "platform/FileStore.h"

#include "platform/posix/SystemCalls.h"
#include "support/ScratchFolder.h"
#include "support/posix/RefuseNewFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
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
        {"read-only folder", test::RefuseNewFiles, EACCES},
        {"the unnamed file cannot be named",
         [](SystemCalls& c) {
             c.linkUnnamed = [](int, const char*) {
                 errno = ENOSPC;
                 return -1;
             };
         },
         ENOSPC},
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

// The common failures read in French, the system's own text after them.
TEST_F(FileStoreTest, FailuresAreToldInFrench) {
    const struct {
        int err;
        const char* french;
    } cases[] = {
        {EACCES, "permission refusée"},
        {EPERM, "permission refusée"},
        {ENOSPC, "plus de place sur le disque"},
        {EROFS, "système de fichiers en lecture seule"},
        {EISDIR, "c'est un dossier"},
        {ENOENT, "fichier ou dossier introuvable"},
    };
    const fs::path file = m_dir / "q.AI";
    for (const auto& c : cases) {
        SystemCalls calls = RealSystemCalls();
        calls.rename = [err = c.err](const char*, const char*) {
            errno = err;
            return -1;
        };
        const ScopedSystemCalls steered(calls);
        const Result r = ReplaceFileAtomically(file, "x");
        EXPECT_NE(r.message().find(std::string(c.french) + " (" + reason(c.err) + ")"), std::string::npos)
            << r.message();
    }
    // Failures that come through the standard library's file calls read the same way.
    fs::path kept;
    EXPECT_NE(KeepAside(m_dir / "none.AI", false, kept)
                  .message()
                  .find("fichier ou dossier introuvable (" + reason(ENOENT) + ")"),
              std::string::npos);
}

// A patron file that is a symbolic link (dotfile managers make such) stays one: the rewrite
// replaces the end of the chain, in its own folder, and leaves no temporary file anywhere.
TEST_F(FileStoreTest, ReplaceWritesThroughSymbolicLinks) {
    struct Case {
        const char* what;
        const char* link;   // relative to the folder "config"
        const char* target; // where the bytes must land, relative to the scratch folder
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute link", "", "dotfiles/q.AI", true},
        {"relative link", "../dotfiles/q.AI", "dotfiles/q.AI", true},
        {"a link to a link", "chain", "dotfiles/q.AI", true},
        {"a dangling link", "../dotfiles/new.AI", "dotfiles/new.AI", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_dir / "config");
        fs::remove_all(m_dir / "dotfiles");
        fs::create_directories(m_dir / "config");
        fs::create_directories(m_dir / "dotfiles");
        const fs::path target = m_dir / c.target;
        if (c.targetExists) {
            writeBytes(target, "old");
        }
        const fs::path link = m_dir / "config" / "q.AI";
        const std::string how = c.link;
        if (how.empty()) {
            fs::create_symlink(target, link);
        } else if (how == "chain") {
            fs::create_symlink("../dotfiles/q.AI", m_dir / "config" / "middle.AI");
            fs::create_symlink("middle.AI", link);
        } else {
            fs::create_symlink(how, link);
        }
        const Result r = ReplaceFileAtomically(link, "new");
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.message();
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        EXPECT_EQ(readBytes(target), "new") << c.what;
        EXPECT_EQ(readBytes(link), "new") << c.what;
        for (const char* folder : {"config", "dotfiles"}) {
            for (const auto& e : fs::directory_iterator(m_dir / folder)) {
                EXPECT_TRUE(fs::is_symlink(e.symlink_status()) || e.path() == target)
                    << c.what << ": " << e.path() << " left";
            }
        }
    }
    fs::create_symlink("loop.AI", m_dir / "loop.AI");
    EXPECT_FALSE(ReplaceFileAtomically(m_dir / "loop.AI", "x").ok());
}

// Rewrites killed at random moments: the file is always the whole old or the whole new one, and
// whatever a killed rewrite left is gone after the next one, with or without unnamed files.
TEST_F(FileStoreTest, KilledRewritesLeaveNoFileBehind) {
    struct Case {
        const char* what;
        bool unnamed;
    };
    const Case cases[] = {{"unnamed temporary files", true}, {"named temporary files", false}};
    const fs::path file = m_dir / "q.AI";
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    std::srand(7);
    for (const Case& c : cases) {
        SystemCalls calls = RealSystemCalls();
        if (!c.unnamed) {
            calls.openUnnamed = [](const char*) {
                errno = EOPNOTSUPP;
                return -1;
            };
        }
        const ScopedSystemCalls steered(calls);
        // What an earlier version left behind is litter too.
        writeBytes(m_dir / ".q.AI.Ab12Cd", "half");
        ASSERT_TRUE(ReplaceFileAtomically(file, a).ok());
        for (int kill = 0; kill < 150; ++kill) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 0;; ++i) {
                    (void)ReplaceFileAtomically(file, i % 2 == 0 ? b : a);
                }
            }
            ::usleep(static_cast<useconds_t>(std::rand() % 8000));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            const std::string now = readBytes(file);
            ASSERT_TRUE(now == a || now == b) << c.what << ": a damaged file after kill " << kill;
        }
        ASSERT_TRUE(ReplaceFileAtomically(file, a).ok());
        EXPECT_EQ(entries(), 1) << c.what << ": temporary files were left";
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

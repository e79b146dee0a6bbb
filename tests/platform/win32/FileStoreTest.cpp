#include "platform/FileStore.h"
#include "platform/PathText.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include <shlobj.h>

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

class FileStoreTest : public test::ScratchFolderTest {};

// Held open by another program without leave to read, write or delete it.
class LockedFile {
public:
    explicit LockedFile(const fs::path& file)
        : m_h(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() { CloseHandle(m_h); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool held() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(FileStoreTest, ReplaceWritesNewAndExistingFilesAndLeavesNoTemporaryFile) {
    // A name beyond the ANSI code page: paths reach the API in UTF-16.
    const fs::path file = m_dir / L"new" / L"Patrons \u0436\u20ac.AI";
    const std::string bytes("[A]\r\nInd=0\r\n\0\xff", 14);
    ASSERT_TRUE(ReplaceFileAtomically(file, bytes));
    EXPECT_EQ(readBytes(file), bytes);
    ASSERT_TRUE(ReplaceFileAtomically(file, "second"));
    EXPECT_EQ(readBytes(file), "second");
    EXPECT_EQ(entries(file.parent_path()), 1U);
}

TEST_F(FileStoreTest, FailedReplaceKeepsTheOldFileAndSaysWhy) {
    const fs::path file = m_dir / "q.AI";
    writeBytes(file, "old");
    {
        const LockedFile other(file);
        ASSERT_TRUE(other.held());
        const Result r = ReplaceFileAtomically(file, "new");
        EXPECT_FALSE(r);
        EXPECT_NE(r.message().find("remplacé"), std::string::npos) << r.message();
    }
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(entries(m_dir), 1U);

    // The place of the file is taken by a folder.
    fs::create_directories(m_dir / "taken.AI" / "inside");
    EXPECT_FALSE(ReplaceFileAtomically(m_dir / "taken.AI", "new"));
    EXPECT_TRUE(fs::exists(m_dir / "taken.AI" / "inside"));
    EXPECT_EQ(entries(m_dir), 2U);
}

TEST_F(FileStoreTest, ReadsWholeFilesTellsMissingFromUnreadable) {
    struct Case {
        const char* what;
        fs::path file;
        bool ok;
        bool missing;
        std::string bytes;
    };
    const std::string big(200000, 'x');
    writeBytes(m_dir / "big", big);
    writeBytes(m_dir / "locked", "secret");
    fs::create_directories(m_dir / "folder");
    const LockedFile other(m_dir / "locked");
    ASSERT_TRUE(other.held());
    const Case cases[] = {
        {"a file larger than one read", m_dir / "big", true, false, big},
        {"a missing file", m_dir / "none", true, true, ""},
        {"a missing folder", m_dir / "none" / "q.AI", true, true, ""},
        {"a folder", m_dir / "folder", false, false, ""},
        {"a file another program holds", m_dir / "locked", false, false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = "stale";
        bool missing = false;
        const Result r = ReadWholeFile(c.file, bytes, missing);
        EXPECT_EQ(r.ok(), c.ok) << c.what << ": " << r.message();
        EXPECT_EQ(missing, c.missing) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(r.ok() || !r.message().empty(), true) << c.what;
    }
    EXPECT_TRUE(IsUnreadableFile(m_dir / "locked"));
    EXPECT_FALSE(IsUnreadableFile(m_dir / "big"));
    EXPECT_FALSE(IsUnreadableFile(m_dir / "none"));
    EXPECT_FALSE(IsUnreadableFile(m_dir / "folder"));
}

TEST_F(FileStoreTest, KeepAsideTakesTheFirstFreeName) {
    const fs::path file = m_dir / "q.AI";
    writeBytes(file, "one");
    fs::path kept;
    ASSERT_TRUE(KeepAside(file, false, kept));
    EXPECT_EQ(kept, m_dir / "q.AI.bak");
    ASSERT_TRUE(KeepAside(file, true, kept));
    EXPECT_EQ(kept, m_dir / "q.AI.bak2");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readBytes(m_dir / "q.AI.bak"), "one");
    EXPECT_EQ(readBytes(m_dir / "q.AI.bak2"), "one");
}

TEST(PathText, NamesOutsideTheAnsiCodePageSurviveBothWays) {
    const std::string text = "C:\\Users\\Жук\\東京 é.AI";
    const fs::path path = PathFromText(text);
    EXPECT_EQ(path.native(), L"C:\\Users\\\u0416\u0443\u043a\\\u6771\u4eac \u00e9.AI");
    EXPECT_EQ(PathText(path), text);
}

TEST(SettingsFolder, IsQuillstormInTheRoamingApplicationData) {
    wchar_t* appData = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData), S_OK);
    const fs::path expected = fs::path(appData) / L"Quillstorm";
    CoTaskMemFree(appData);
    EXPECT_EQ(SettingsFolder(), expected);
    wchar_t windows[MAX_PATH + 1] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH + 1), 0U);
    EXPECT_EQ(OldSettingsFile(L"Quillstorm.AI"), fs::path(windows) / L"Quillstorm.AI");
}

TEST(HomeFolder, IsTheUserProfile) {
    const fs::path home = HomeFolder();
    EXPECT_TRUE(home.is_absolute()) << home.string();
    EXPECT_TRUE(fs::is_directory(home)) << home.string();
}

} // namespace
} // namespace qs

// The start at login in the registry of Wine's prefix, read back with the registry API.
#include "platform/win32/RunValueAutostart.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace qs::win32 {
namespace {

// The value's text, or nothing when it is not there.
std::wstring valueOf(const std::wstring& key, const wchar_t* name) {
    wchar_t data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
        return L"(none)";
    }
    return data;
}

// Each test has a key of its own: ctest runs them at once in one prefix, and a volatile key
// made by one would make every key created beneath it volatile too.
class RunKey : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_testKey = L"Software\\QuillstormTest-" + std::wstring(name, name + std::char_traits<char>::length(name));
        RegDeleteTreeW(HKEY_CURRENT_USER, m_testKey.c_str());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, m_testKey.c_str()); }

    std::wstring m_testKey;
};

TEST_F(RunKey, OnWritesTheQuotedPathAndOffRemovesIt) {
    const std::wstring key = m_testKey + L"\\Run";
    RunValueAutostart autostart(key, L"Quillstorm");
    std::string done;
    // As the program hands it: Qt's separators, letters outside any ANSI code page.
    const Result on = autostart.set(true, "C:/Program Files/Qé ø ζ/Quillstorm.exe", done);
    ASSERT_TRUE(on) << on.message();
    EXPECT_EQ(valueOf(key, L"Quillstorm"), L"\"C:\\Program Files\\Qé ø ζ\\Quillstorm.exe\"");
    EXPECT_NE(done.find("démarrera"), std::string::npos) << done;
    // A moved program: the new path replaces the old.
    ASSERT_TRUE(autostart.set(true, "D:/Q/Quillstorm.exe", done));
    EXPECT_EQ(valueOf(key, L"Quillstorm"), L"\"D:\\Q\\Quillstorm.exe\"");

    const Result off = autostart.set(false, {}, done);
    ASSERT_TRUE(off) << off.message();
    EXPECT_EQ(valueOf(key, L"Quillstorm"), L"(none)");
    EXPECT_NE(done.find("effacé"), std::string::npos) << done;
    // Off when it is already off, the value or the whole key gone, is no failure and says so.
    ASSERT_TRUE(autostart.set(false, {}, done));
    EXPECT_NE(done.find("absent"), std::string::npos) << done;
    RegDeleteTreeW(HKEY_CURRENT_USER, m_testKey.c_str());
    ASSERT_TRUE(autostart.set(false, {}, done));
    EXPECT_NE(done.find("absent"), std::string::npos) << done;
}

TEST_F(RunKey, AKeyThatCannotBeWrittenIsAFailureWithItsReason) {
    // A volatile key refuses the lasting subkey the value would need.
    HKEY volatileKey = nullptr;
    const std::wstring parent = m_testKey + L"\\Volatile";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, parent.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    const std::wstring key = parent + L"\\Run";
    std::string done;
    const Result on = RunValueAutostart(key, L"Quillstorm").set(true, "C:/Q/Quillstorm.exe", done);
    EXPECT_FALSE(on);
    EXPECT_NE(on.message().find("\\Volatile\\Run"), std::string::npos) << on.message();
    EXPECT_EQ(valueOf(key, L"Quillstorm"), L"(none)");
}

TEST_F(RunKey, TheProgramsOwnValueIsTheUsersRunKey) {
    const std::wstring run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::string done;
    ASSERT_TRUE(RunValueAutostart().set(true, "C:/Q/Quillstorm.exe", done));
    EXPECT_EQ(valueOf(run, L"Quillstorm"), L"\"C:\\Q\\Quillstorm.exe\"");
    ASSERT_TRUE(RunValueAutostart().set(false, {}, done));
    EXPECT_EQ(valueOf(run, L"Quillstorm"), L"(none)");
}

} // namespace
} // namespace qs::win32

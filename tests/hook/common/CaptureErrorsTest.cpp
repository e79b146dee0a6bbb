// The capture's failures without a desktop: the library with no X server, and the adapter with
// a missing or foreign library or off X11. Each must refuse with a message, never crash.
#include "hook/include/QuillstormHook.h"
#include "platform/x11/X11HookLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class NoSink final : public qs::HookSink {
public:
    void hookKeyDown(int) override {}
    void hookKeyUp(int) override {}
    void hookFailed(const std::string&) override {}
};

std::string libraryError() {
    char buffer[512];
    QsHookLastError(buffer, sizeof buffer);
    return buffer;
}

TEST(CaptureLibrary, WithoutAnXServerRefusesAndStaysUsable) {
    ASSERT_EQ(setenv("DISPLAY", ":31999", 1), 0);
    EXPECT_EQ(InitHook(0x400001), 0);
    EXPECT_NE(libraryError().find("Aucun serveur X ne répond (DISPLAY=:31999)"), std::string::npos) << libraryError();

    // Every other call is harmless before a successful start.
    DLL_STOP(1);
    DLL_STOP(0);
    QsHookPoint points[QS_HOOK_MAX_POINTS];
    int32_t count = -1;
    ENVOIS_BUF_TMP(points, &count);
    EXPECT_EQ(count, 0);
    ENVOIS_BUF_TMP(nullptr, nullptr);
    EndHook();
    EndHook();

    char tiny[8];
    const auto full = QsHookLastError(tiny, sizeof tiny);
    EXPECT_GT(full, 8);
    EXPECT_EQ(std::string(tiny).size(), 7U);
}

struct AdapterCase {
    const char* name;
    const char* library;
    const char* message;
};

void PrintTo(const AdapterCase& row, std::ostream* os) {
    *os << row.name;
}

class AdapterRefuses : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterRefuses, WithAClearMessage) {
    qs::x11::X11HookLibrary hook{QString::fromUtf8(GetParam().library)};
    NoSink sink;
    EXPECT_FALSE(hook.InitHook(sink, 0x400001));
    EXPECT_NE(hook.lastError().find(GetParam().message), std::string::npos) << hook.lastError();
    qs::HookPoint points[qs::kHookMaxPoints];
    std::int32_t count = -1;
    hook.ENVOIS_BUF_TMP(points, count);
    EXPECT_EQ(count, 0);
    hook.DLL_STOP(1);
    hook.EndHook();
}

INSTANTIATE_TEST_SUITE_P(Cases, AdapterRefuses,
                         ::testing::Values(AdapterCase{"missing", "/nonexistent/libQuillstorm.so", "ne se charge pas"},
                                           AdapterCase{"foreign", "libm.so.6", "n'est pas celle de Quillstorm"},
                                           // No Qt application on X11 in this test program.
                                           AdapterCase{"offX11", QS_HOOK_LIBRARY_PATH, "demande un bureau X11"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

#include "KernelCaptureSwitch.h"

#include "platform/fake/ScriptedHookLibrary.h"

#include <gtest/gtest.h>

namespace qs::app {
namespace {

struct NoSink final : HookSink {
    void hookKeyDown(int) override {}
    void hookKeyUp(int) override {}
    void hookFailed(const std::string&) override {}
};

struct SwitchFixture : ::testing::Test {
    ScriptedHookLibrary desktop;
    ScriptedHookLibrary kernel;
    KernelCaptureSwitch capture{desktop, kernel};
    NoSink sink;

    HookOptions kernelOn() const {
        HookOptions o;
        o.button = 8;
        o.kernelCapture = true;
        return o;
    }
};

TEST_F(SwitchFixture, TheOptionMovesARunningSuspendedCaptureToTheKernelAndBack) {
    ASSERT_TRUE(capture.InitHook(sink, 42));
    capture.DLL_STOP(1);
    desktop.clearTranscript();
    ASSERT_TRUE(capture.setOptions(kernelOn()));
    EXPECT_EQ(desktop.transcript(), "EndHook");
    // The button is known before the start, and the pause carries over.
    EXPECT_EQ(kernel.transcript(), "setOptions|InitHook|DLL_STOP 1|setOptions");
    EXPECT_EQ(kernel.mainWindow(), 42U);
    EXPECT_EQ(kernel.options().button, 8);
    EXPECT_TRUE(capture.kernelInUse());

    kernel.clearTranscript();
    desktop.clearTranscript();
    ASSERT_TRUE(capture.setOptions(HookOptions{}));
    EXPECT_EQ(kernel.transcript(), "EndHook");
    EXPECT_EQ(desktop.transcript(), "setOptions|InitHook|DLL_STOP 1|setOptions");
}

TEST_F(SwitchFixture, AKernelCaptureThatCannotStartLeavesTheDesktopsWithTheReason) {
    ASSERT_TRUE(capture.InitHook(sink, 42));
    kernel.failNextInit("pas d'accès à /dev/uinput");
    EXPECT_FALSE(capture.setOptions(kernelOn()));
    EXPECT_EQ(capture.lastError(), "pas d'accès à /dev/uinput");
    EXPECT_FALSE(capture.kernelInUse());
    EXPECT_TRUE(desktop.started());
    EXPECT_FALSE(kernel.started());
}

TEST_F(SwitchFixture, BeforeTheStartTheOptionOnlyChoosesWhichOneStarts) {
    ASSERT_TRUE(capture.setOptions(kernelOn()));
    EXPECT_EQ(desktop.transcript(), "EndHook");
    ASSERT_TRUE(capture.InitHook(sink, 7));
    EXPECT_TRUE(kernel.started());
    EXPECT_FALSE(desktop.started());
}

} // namespace
} // namespace qs::app

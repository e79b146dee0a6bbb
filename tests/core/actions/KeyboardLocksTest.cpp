#include "core/actions/KeyboardLocks.h"

#include "platform/fake/FakeKeySender.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(KeyboardLocks, PutsBackOnlyTheLockTheTypingChanged) {
    fake::Transcript t;
    fake::FakeKeySender keys(t);
    keys.presetKeyState(0x90, 1); // Num Lock on
    keys.presetKeyState(0x91, 1); // Scroll Lock on, untouched by the text
    ASSERT_TRUE(SendKeysKeepLocks(keys, "{NUMLOCK}a", nullptr));
    EXPECT_EQ(t.text(), "press 0x90|release 0x90|char a|key 0x90 scan 0x45 ext down|key 0x90 scan 0x45 ext up");
    EXPECT_TRUE(NumLockOn(keys));
    EXPECT_EQ(ScrollLockState(keys), 1);
    EXPECT_FALSE(CapsLockOn(keys));
}

TEST(KeyboardLocks, EachToggleTapsItsOwnLockKey) {
    struct Case {
        void (*toggle)(KeySender&);
        const char* transcript;
    };
    const Case cases[] = {
        {ToggleCapsLock, "key 0x14 scan 0x45 ext down|key 0x14 scan 0x45 ext up"},
        {ToggleNumLock, "key 0x90 scan 0x45 ext down|key 0x90 scan 0x45 ext up"},
        {ToggleScrollLock, "key 0x91 scan 0x45 ext down|key 0x91 scan 0x45 ext up"},
    };
    for (const Case& c : cases) {
        fake::Transcript t;
        fake::FakeKeySender keys(t);
        c.toggle(keys);
        EXPECT_EQ(t.text(), c.transcript);
    }
}

TEST(KeyboardLocks, HeldLockKeyCountsAsOn) {
    fake::Transcript t;
    fake::FakeKeySender keys(t);
    keys.presetKeyState(0x14, 0x80);
    EXPECT_TRUE(CapsLockOn(keys));
    keys.presetKeyState(0x91, 0x81);
    EXPECT_EQ(ScrollLockState(keys), 0x81);
}

TEST(KeyboardLocks, MalformedTextTypesNothing) {
    fake::Transcript t;
    fake::FakeKeySender keys(t);
    std::string error;
    EXPECT_FALSE(SendKeysKeepLocks(keys, "abc{NUMLOCK", &error));
    EXPECT_EQ(t.text(), "");
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace qs

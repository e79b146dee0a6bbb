#include "core/actions/TypingRun.h"

#include "core/actions/KeyboardLocks.h"
#include "core/actions/KeystrokeNotation.h"
#include "platform/fake/FakeKeySender.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

// Typed a chunk at a time, a text gives the keys it gives typed at once, lock keys included.
TEST(TypingRun, ChunksTypeWhatTheWholeTextTypes) {
    const char* texts[] = {"Bonjour", "+(abc)d{NUMLOCK}", "^{F5}%{TAB 3}~é", "{CAPSLOCK}x{CAPSLOCK}{SCROLLLOCK}"};
    for (const char* text : texts) {
        fake::Transcript whole;
        fake::FakeKeySender wholeKeys{whole};
        ASSERT_TRUE(SendKeysKeepLocks(wholeKeys, text, nullptr));
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            fake::Transcript chunked;
            fake::FakeKeySender keys{chunked};
            TypingRun run(keys, ParseKeystrokes(text).strokes);
            int steps = 0;
            while (!run.step(chunk)) {
                ++steps;
            }
            EXPECT_EQ(chunked.text(), whole.text()) << text << " by " << chunk;
            EXPECT_GT(steps, 0) << text;
        }
    }
}

// Stopped part way, a text leaves no key held down and the lock keys as they were.
TEST(TypingRun, CancelReleasesHeldKeysAndPutsTheLocksBack) {
    struct Case {
        const char* text;
        std::size_t sent;
        const char* transcript;
    };
    const Case cases[] = {
        {"+(ab)", 3, "press 0x10|char a|char b|release 0x10"},
        {"^+(a)", 2, "press 0x11|press 0x10|release 0x10|release 0x11"},
        {"{NUMLOCK}abc", 3, "press 0x90|release 0x90|char a|key 0x90 scan 0x45 ext down|key 0x90 scan 0x45 ext up"},
        {"ab", 0, ""},
    };
    for (const Case& c : cases) {
        fake::Transcript t;
        fake::FakeKeySender keys{t};
        TypingRun run(keys, ParseKeystrokes(c.text).strokes);
        EXPECT_FALSE(run.step(c.sent)) << c.text;
        run.cancel();
        EXPECT_TRUE(run.done()) << c.text;
        EXPECT_EQ(t.text(), c.transcript) << c.text;
        run.cancel(); // a second stop changes nothing
        EXPECT_EQ(t.text(), c.transcript) << c.text;
    }
}

} // namespace
} // namespace qs

#include "ui/common/TextTypist.h"

#include "core/actions/KeystrokeNotation.h"
#include "platform/fake/FakeKeySender.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qs::ui {
namespace {

std::size_t typedChars(const fake::Transcript& t) {
    const std::string text = t.text();
    std::size_t n = 0;
    for (std::size_t pos = text.find("char "); pos != std::string::npos; pos = text.find("char ", pos + 1)) {
        ++n;
    }
    return n;
}

// A long text goes out a chunk at a time: events are handled between chunks, and the whole text
// arrives in order.
TEST(TextTypist, TypesALongTextBetweenEvents) {
    fake::Transcript t;
    fake::FakeKeySender keys{t};
    TextTypist typist(keys);
    const std::string text(5000, 'a');
    typist.type(ParseKeystrokes(text).strokes);
    EXPECT_EQ(typedChars(t), TextTypist::kChunkStrokes);
    std::size_t typedWhenTimerRan = 0;
    QTimer::singleShot(0, [&] { typedWhenTimerRan = typedChars(t); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typist.typing(); }, 10000));
    EXPECT_EQ(typedChars(t), text.size());
    EXPECT_GT(typedWhenTimerRan, 0U);
    EXPECT_LT(typedWhenTimerRan, text.size()) << "the event loop did not run while typing";
}

// A new text, or a stop, ends the running one with nothing held down.
TEST(TextTypist, ANewTextOrAStopEndsTheRunningOne) {
    for (const bool byNewText : {true, false}) {
        fake::Transcript t;
        fake::FakeKeySender keys{t};
        TextTypist typist(keys);
        typist.type(ParseKeystrokes("+(" + std::string(2000, 'a') + ")").strokes);
        ASSERT_TRUE(typist.typing());
        if (byNewText) {
            typist.type(ParseKeystrokes("b").strokes);
        } else {
            typist.cancel();
        }
        QTest::qWait(50);
        EXPECT_FALSE(typist.typing());
        const std::string expectedEnd = byNewText ? "release 0x10|char b" : "release 0x10";
        const std::string text = t.text();
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
        EXPECT_LT(typedChars(t), 1000U);
    }
}

} // namespace
} // namespace qs::ui

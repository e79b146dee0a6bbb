#include "ui/common/TextTypist.h"

#include "core/actions/KeystrokeNotation.h"
#include "platform/fake/FakeEscapeWatch.h"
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
        EXPECT_FALSE(typist.typing());
        // A chunk still scheduled would go out at the next turn of the event loop.
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        ASSERT_TRUE(QTest::qWaitFor([&turned] { return turned; }, 1000));
        EXPECT_FALSE(typist.typing());
        const std::string expectedEnd = byNewText ? "release 0x10|char b" : "release 0x10";
        const std::string text = t.text();
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
        EXPECT_LT(typedChars(t), 1000U);
    }
}

// The user's Escape stops a long text between two chunks: the text's Shift is released and the
// Caps Lock it switched on is put back; Escape is watched no longer.
TEST(TextTypist, TheUsersEscapeStopsALongText) {
    fake::Transcript t;
    fake::FakeKeySender keys{t};
    fake::FakeEscapeWatch escape;
    TextTypist typist(keys, &escape);
    typist.type(ParseKeystrokes("{CAPSLOCK}+(" + std::string(5000, 'a') + ")").strokes);
    ASSERT_TRUE(escape.watching());
    ASSERT_EQ(keys.keyState(0x14) & 1, 1) << "the text did not switch Caps Lock on";
    escape.press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typist.typing(); }, 1000));
    EXPECT_FALSE(escape.watching());
    EXPECT_LT(typedChars(t), 5000U);
    const std::string text = t.text();
    EXPECT_GT(text.find("release 0x10", text.rfind("char ")), text.rfind("char ")) << "Shift left held";
    EXPECT_EQ(keys.keyState(0x14) & 1, 0) << "Caps Lock not put back";
}

// A text that ends within its first chunk never takes Escape from the focused window; one with an
// Escape of its own types it with the watch off, and is watched again after it.
TEST(TextTypist, EscapeIsWatchedOnlyWhereTheTextCannotTripIt) {
    fake::Transcript t;
    struct EscapeChecking : fake::FakeKeySender {
        EscapeChecking(fake::Transcript& transcript, fake::FakeEscapeWatch& watch)
            : fake::FakeKeySender(transcript), escape(watch) {}
        void sendKeys(const std::vector<KeyStroke>& strokes) override {
            for (const KeyStroke& s : strokes) {
                if (s.kind == KeyStroke::Kind::KeyDown && s.vk == 0x1B) {
                    watchedAtEscape = watchedAtEscape || escape.watching();
                    ++escapes;
                }
            }
            fake::FakeKeySender::sendKeys(strokes);
        }
        fake::FakeEscapeWatch& escape;
        bool watchedAtEscape = false;
        int escapes = 0;
    };
    fake::FakeEscapeWatch escape;
    EscapeChecking keys{t, escape};
    TextTypist typist(keys, &escape);

    typist.type(ParseKeystrokes(std::string(100, 'a') + "{ESC}").strokes);
    EXPECT_FALSE(typist.typing());
    EXPECT_EQ(escape.watches(), 0);

    typist.type(ParseKeystrokes(std::string(600, 'a') + "{ESC}" + std::string(600, 'a')).strokes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typist.typing(); }, 10000));
    EXPECT_EQ(keys.escapes, 2);
    EXPECT_FALSE(keys.watchedAtEscape);
    EXPECT_EQ(typedChars(t), 1300U) << "the text's own Escape stopped it";
    EXPECT_GE(escape.watches(), 2) << "not watched again after the text's Escape";
    EXPECT_FALSE(escape.watching());
}

// Typed keys never go into one of our own windows: a text is not started while one has the
// focus, and a running one stops before its next chunk (or at once when told the focus moved),
// held keys released; each stop is told once.
TEST(TextTypist, NeverTypesIntoOurOwnWindow) {
    enum class Moment { AtStart, BetweenChunks, FocusMoved };
    for (const Moment moment : {Moment::AtStart, Moment::BetweenChunks, Moment::FocusMoved}) {
        SCOPED_TRACE(static_cast<int>(moment));
        fake::Transcript t;
        fake::FakeKeySender keys{t};
        TextTypist typist(keys);
        bool ours = moment == Moment::AtStart;
        int told = 0;
        typist.stopWhen([&] { return ours; }, [&] { ++told; });
        typist.type(ParseKeystrokes("+(" + std::string(5000, 'a') + ")").strokes);
        const std::size_t before = typedChars(t);
        if (moment == Moment::AtStart) {
            EXPECT_EQ(before, 0U);
        } else {
            ASSERT_TRUE(typist.typing());
            ours = true;
            if (moment == Moment::FocusMoved) {
                typist.focusMoved();
                EXPECT_FALSE(typist.typing());
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !typist.typing(); }, 1000));
        QTest::qWait(20);
        EXPECT_EQ(typedChars(t), before) << "keys went on after our window took the focus";
        EXPECT_EQ(told, 1);
        const std::string text = t.text();
        if (moment != Moment::AtStart) {
            EXPECT_EQ(text.substr(text.size() - 12), "release 0x10") << "Shift left held";
        }
        // A focus move elsewhere says nothing.
        ours = false;
        typist.focusMoved();
        EXPECT_EQ(told, 1);
    }
}

} // namespace
} // namespace qs::ui

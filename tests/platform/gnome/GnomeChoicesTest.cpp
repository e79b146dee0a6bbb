#include "platform/gnome/GnomeKeySender.h"

#include <gtest/gtest.h>

namespace qs::gnome {
namespace {

KeyStroke ch(char32_t c) {
    return {KeyStroke::Kind::Character, 0, c};
}

TEST(StepsFor, PlainKeysAsKeysymsEverythingElseThroughTheClipboard) {
    constexpr std::uint32_t kDown = 0;
    constexpr std::uint32_t kUp = 1;
    constexpr std::uint32_t kPaste = 2;
    const struct {
        const char* what;
        std::vector<KeyStroke> strokes;
        TypeSteps steps;
    } cases[] = {
        {"ASCII letters and signs", {ch(U'a'), ch(U'~')}, {{kDown, 0x61}, {kUp, 0x61}, {kDown, 0x7e}, {kUp, 0x7e}}},
        {"a line break is Return", {ch(U'\n')}, {{kDown, 0xff0d}, {kUp, 0xff0d}}},
        {"accents and signs no plain key has",
         {ch(U'é'), ch(U'€'), ch(U'😀')},
         {{kPaste, 0xe9}, {kPaste, 0x20ac}, {kPaste, 0x1f600}}},
        {"a chord: Ctrl held around a letter key",
         {{KeyStroke::Kind::KeyDown, 0x11, 0},
          {KeyStroke::Kind::KeyDown, 0x43, 0},
          {KeyStroke::Kind::KeyUp, 0x43, 0},
          {KeyStroke::Kind::KeyUp, 0x11, 0}},
         {{kDown, 0xffe3}, {kDown, 0x63}, {kUp, 0x63}, {kUp, 0xffe3}}},
        {"keys with no keysym and broken characters are left out",
         {{KeyStroke::Kind::KeyDown, 0xFF, 0}, ch(0xD800), ch(0x110000), ch(0)},
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepsFor(c.strokes), c.steps) << c.what;
    }
}

} // namespace
} // namespace qs::gnome

#include "core/actions/KeystrokeNotation.h"

#include "platform/fake/FakeKeySender.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

std::string strokesOf(std::string_view text) {
    const KeystrokeParse parsed = ParseKeystrokes(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    fake::Transcript t;
    fake::FakeKeySender keys(t);
    keys.sendKeys(parsed.strokes);
    return t.text();
}

struct Typed {
    const char* text;
    const char* strokes;
};

TEST(KeystrokeNotation, TypesWhatTheNotationSays) {
    const Typed cases[] = {
        {"ab", "char a|char b"},
        {"+a", "press 0x10|char a|release 0x10"},
        {"^+(ab)c", "press 0x11|press 0x10|char a|char b|release 0x10|release 0x11|char c"},
        {"%(^x)", "press 0x12|press 0x11|char x|release 0x11|release 0x12"},
        {"(ab)", "char a|char b"},
        {"~", "press 0x0D|release 0x0D"},
        {"{TAB 3}", "press 0x09|release 0x09|press 0x09|release 0x09|press 0x09|release 0x09"},
        {"{tab 0}x", "char x"},
        {"{enter}{BS}{Del}{F16}{PGDN}", "press 0x0D|release 0x0D|press 0x08|release 0x08|press 0x2E|release 0x2E|"
                                        "press 0x7F|release 0x7F|press 0x22|release 0x22"},
        {"{NUMLOCK}{SCROLLLOCK}", "press 0x90|release 0x90|press 0x91|release 0x91"},
        {"{+}{^}{%}{~}{(}{)}{{}{}}", "char +|char ^|char %|char ~|char (|char )|char {|char }"},
        {"{a 2}{ }", "char a|char a|char  "},
        {"a\r\nb\nc\rd", "char a|press 0x0D|release 0x0D|char b|press 0x0D|release 0x0D|char c|"
                         "press 0x0D|release 0x0D|char d"},
        {"é€😀", "char é|char €|char 😀"},
        {"", ""},
    };
    for (const Typed& c : cases) {
        EXPECT_EQ(strokesOf(c.text), c.strokes) << "text: " << c.text;
    }
}

TEST(KeystrokeNotation, MalformedTextTypesNothingAndSaysWhy) {
    struct Bad {
        std::string text;
        const char* mentions;
    };
    const Bad cases[] = {
        {"ab{TAB", "non fermée"},
        {"{FOO}", "{FOO}"},
        {"{TAB 256}", "255"},
        {"{TAB 99999999999999999999999}", "255"},
        {"{TAB x}", "illisible"},
        {"{TAB -1}", "illisible"},
        {"(ab", "non fermée"},
        {"ab)", "sans parenthèse"},
        {"x+", "suivi d'une touche"},
        {"+()", "vide"},
        {"{}", "vides"},
        {"a}", "{}}"},
        {"ok\xff", "UTF-8"},
        {"\xc3", "UTF-8"},
        {"\xc0\xaf", "UTF-8"},
        {std::string(1'000'000, '(') + "a", "imbriquées"},
    };
    for (const Bad& c : cases) {
        const KeystrokeParse parsed = ParseKeystrokes(c.text);
        const std::string shown = c.text.substr(0, 40);
        EXPECT_FALSE(parsed.ok()) << "text: " << shown;
        EXPECT_TRUE(parsed.strokes.empty()) << "text: " << shown;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << shown << " -> " << parsed.error;
    }
}

} // namespace
} // namespace qs

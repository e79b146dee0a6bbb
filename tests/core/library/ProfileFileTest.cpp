#include "core/library/ProfileFile.h"

#include "ReferenceSplit.h"
#include "core/library/Cp1252.h"
#include "core/library/NumberText.h"
#include "core/library/PointList.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The text as a Windows-1252 file, as the patron file writer stores it.
qs::ProfileFile parseUtf8(std::string_view text) {
    return qs::ProfileFile::parseFile(qs::Utf8ToCp1252(text));
}

std::vector<std::string> keysIn(const qs::ProfileFile& p, std::size_t section) {
    std::vector<std::string> keys;
    for (const qs::ProfileFile::Entry& e : p.entriesIn(section)) {
        keys.emplace_back(e.key);
    }
    return keys;
}

std::vector<std::string> sectionNames(const qs::ProfileFile& p) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < p.sectionCount(); ++i) {
        names.emplace_back(p.sectionName(i));
    }
    return names;
}

TEST(ProfileFile, ReadsWithTheProfileRules) {
    const qs::ProfileFile p = parseUtf8("; note\r\n"
                                        "[Geste]\r\n"
                                        "  Ind = 3  \r\n"
                                        "X=\"quoted\"\r\n"
                                        "ind=second\r\n"
                                        "Y='a'b\n"
                                        "junk line\r"
                                        "[geste]\r\n"
                                        "Other=hidden\r\n"
                                        "[ Pos ]\r\n"
                                        "X=1500\r\n"
                                        "[Actionassocié]\r\n"
                                        "ACTIONASSOCIÉ=accents\r\n");
    // Blanks around a section name do not count; sections of the same name stay apart.
    EXPECT_EQ(sectionNames(p), (std::vector<std::string>{"Geste", "geste", "Pos", "Actionassocié"}));
    struct Case {
        std::size_t section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {0, "IND", "3"},            // names without regard to case, first key wins, value trimmed
        {0, "X", "quoted"},         // enclosing quotes dropped
        {0, "Y", "'a'b"},           // quotes that do not enclose stay
        {0, "Other", std::nullopt}, // a key of the next section of the same name is not seen
        {1, "Other", "hidden"},     // the second section of the name, on its own
        {2, "x", "1500"},
        {3, "actionassocié", "accents"}, // accented letters compared without case
        {0, "junk line", std::nullopt},
        {0, "; note", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.findIn(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

// What the Windows profile service makes of hand-edited files: a "[" line without "]" is a key
// line, vertical tab, form feed and ^Z are blanks.
TEST(ProfileFile, FollowsTheProfileServiceOnBracketsAndBlanks) {
    const qs::ProfileFile p = qs::ProfileFile::parseFile("[S]\r\n"
                                                         "[A=1\r\n"
                                                         "\vK\f=\x1A v \v\r\n"
                                                         "[\fT\x1A]\r\n"
                                                         "L=2\r\n");
    EXPECT_EQ(sectionNames(p), (std::vector<std::string>{"S", "T"}));
    EXPECT_EQ(p.findIn(0, "[A"), "1");
    EXPECT_EQ(p.findIn(0, "K"), "v");
    EXPECT_EQ(p.findIn(1, "L"), "2");
    EXPECT_EQ(keysIn(p, 0), (std::vector<std::string>{"[A", "K"}));
}

// A file with a UTF-8 byte-order mark, or valid UTF-8 holding multi-byte sequences, reads as
// UTF-8; any other file as Windows-1252.
TEST(ProfileFile, ReadsUtf8FilesAsUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
        const char* section;
        const char* value;
    };
    const Case cases[] = {
        {"mark and accents", "\xEF\xBB\xBF[\xC3\x89t\xC3\xA9]\r\nK=\xC3\xA9\r\n", true, "Été", "é"},
        {"mark before plain text", "\xEF\xBB\xBF[A]\r\nK=v\r\n", true, "A", "v"},
        {"mark before Windows-1252", "\xEF\xBB\xBF[A]\r\nK=\xE9\r\n", false, "A", "é"},
        {"accents in UTF-8 without a mark", "[\xC3\x89t\xC3\xA9]\r\nK=\xE2\x82\xAC\r\n", true, "Été", "€"},
        {"Windows-1252", "[\xC9t\xE9]\r\nK=\x80\r\n", false, "Été", "€"},
        {"both at once: not UTF-8", "[A]\r\nK=\xC3\xA9\xE9\r\n", false, "A", "Ã©é"},
        {"plain ASCII", "[A]\r\nK=v\r\n", false, "A", "v"},
    };
    for (const Case& c : cases) {
        const qs::ProfileFile p = qs::ProfileFile::parseFile(c.bytes);
        EXPECT_EQ(p.readAsUtf8(), c.utf8) << c.what;
        ASSERT_EQ(p.sectionCount(), 1U) << c.what;
        EXPECT_EQ(p.sectionName(0), c.section) << c.what;
        EXPECT_EQ(p.findIn(0, "K"), c.value) << c.what;
    }
}

// Line ends, bytes beyond ASCII and other controls are found wherever they stand, across the
// blocks that the scan looks at together.
TEST(ProfileFile, FindsLineEndsAndEncodingsAtAnyOffset) {
    for (std::size_t n = 0; n < 140; ++n) {
        const std::string pad(n, '7');
        const qs::ProfileFile p =
            qs::ProfileFile::parseFile("[S]\r\nA=" + pad + "\xE9" + pad + "\tz\r\nB=" + pad + "\rC=" + pad + "\nD=x" +
                                       pad + "\f1\n\r\nE=" + pad + "\x80");
        EXPECT_FALSE(p.readAsUtf8()) << n;
        EXPECT_EQ(keysIn(p, 0), (std::vector<std::string>{"A", "B", "C", "D", "E"})) << n;
        EXPECT_EQ(p.findIn(0, "A"), pad + "é" + pad + "\tz") << n;
        EXPECT_EQ(p.findIn(0, "B"), pad) << n;
        EXPECT_EQ(p.findIn(0, "C"), pad) << n;
        EXPECT_EQ(p.findIn(0, "D"), "x" + pad + "\f1") << n;
        EXPECT_EQ(p.findIn(0, "E"), pad + "€") << n;

        const qs::ProfileFile utf8 =
            qs::ProfileFile::parseFile("[S" + pad + "\xC3\xA9]\nA=" + pad + "\xE2\x82\xAC\r\n");
        EXPECT_TRUE(utf8.readAsUtf8()) << n;
        EXPECT_EQ(utf8.sectionName(0), "S" + pad + "é") << n;
        EXPECT_EQ(utf8.findIn(0, "A"), pad + "€") << n;
        // A sequence cut by a line end is no UTF-8, whatever comes before it.
        const qs::ProfileFile cut = qs::ProfileFile::parseFile("[S]\nA=\xC3\xA9" + pad + "\nB=" + pad + "\xC3\r\n\xA9");
        EXPECT_FALSE(cut.readAsUtf8()) << n;
        EXPECT_EQ(cut.findIn(0, "A"), "Ã©" + pad) << n;
        EXPECT_EQ(cut.findIn(0, "B"), pad + "Ã") << n;
    }
}

TEST(ProfileFile, ValuesThatTheRulesWouldAlterAreEncoded) {
    struct Case {
        std::string value;
        std::string stored; // "" means stored as it stands
    };
    const std::vector<Case> cases = {
        {"T:Bonjour", ""},
        {"P:C:\\Program Files\\x.exe", ""},
        {"T:café & thé", ""}, // "&" inside a value is left alone
        {"", ""},
        {"T:ligne 1\r\nligne 2", "&T:ligne 1&#13;&#10;ligne 2"},
        {"T:fin ", "&T:fin&#32;"},
        {" T:début", "&&#32;T:début"},
        {"\"cité\"", "&&#34;cité\""},
        {"&amp", "&&#38;amp"},
        {"T:日本 & co", "&T:&#26085;&#26412; &#38; co"},
        {"T:\ttab", ""}, // a tab inside survives the rules
        {"T:tab\t", "&T:tab&#9;"},
        {"\tT:tab", "&&#9;T:tab"},
        {"T:a\vb", "&T:a&#11;b"},
    };
    for (const auto& c : cases) {
        const std::string expected = c.stored.empty() ? c.value : c.stored;
        EXPECT_EQ(qs::EncodeProfileValue(c.value), expected) << c.value;
        EXPECT_EQ(qs::DecodeProfileValue(expected), c.value) << c.value;
        // Stored as the patron file writer stores it, the value reads back whole and starts no
        // key or section of its own.
        const qs::ProfileFile back = parseUtf8("[S]\r\nK=" + expected + "\r\nL=after\r\n");
        EXPECT_EQ(back.findIn(0, "K"), c.value) << c.value;
        EXPECT_EQ(back.findIn(0, "L"), "after") << c.value;
        EXPECT_EQ(back.sectionCount(), 1U) << c.value;
    }
    // Values that the encoder did not write are taken as they stand.
    for (const char* plain : {"&abc", "&x&y", "&a&#;", "&a&#99999999;", "&a&#55296;", "&"}) {
        EXPECT_EQ(qs::DecodeProfileValue(plain), plain);
    }
}

TEST(SplitValues, FollowsTheSplitBufferRules) {
    struct Case {
        std::string text;
        std::string separator;
        int skip;
        int found;
        std::vector<std::string> head; // the first entries afterwards; the buffer held "old" before
    };
    const std::vector<Case> cases = {
        {".0.12,5.64", ".", 1, 3, {"0", "12,5", "64", "old"}},
        {"", ".", 1, 0, {"old", "old"}},
        {"a b", ".", 0, 2, {"a", "b", "old"}},
        {"a..b", ".", 0, 3, {"a", "", "b", "old"}},
        {"a.", ".", 0, 1, {"a", "old"}},
        {std::string("A\0B\0", 4), std::string(1, '\0'), 0, 2, {"A", "B", "old"}},
        {"xéy", "é", 0, 2, {"x", "y", "old"}},
        {"éab", "", 1, 1, {"ab", "old"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> buffer(qs::kSplitBufferSize, "old");
        EXPECT_EQ(qs::test::SplitValues(c.text, c.separator, c.skip, buffer), c.found) << c.text;
        EXPECT_EQ(std::vector<std::string>(buffer.begin(), buffer.begin() + static_cast<long>(c.head.size())), c.head)
            << c.text;
    }
    std::vector<std::string> small;
    std::string many;
    for (int i = 0; i < 6000; ++i) {
        many += ".1";
    }
    EXPECT_EQ(qs::test::SplitValues(many, ".", 1, small), 6000);
    EXPECT_EQ(small.size(), static_cast<std::size_t>(qs::kSplitBufferSize));
}

TEST(NumberText, FormatsSevenSignificantDigitsWithAComma) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {64, "64"},
        {12.5, "12,5"},
        {-0.803, "-0,803"},
        {static_cast<double>(5.0F * 48.0F / -299.0F), "-0,8026756"},
        {1.0 / 3.0, "0,3333333"},
        {2.0 / 3.0, "0,6666667"},
        {9999999.5, "10000000"},
        {1234567.8, "1234568"},
        {123456789, "123456800"},
        {0.001, "0,001"},
        {0.000012345678, "0,00001234568"},
        {1e30, "1000000000000000000000000000000"},
        {-1.5e-20, "-0,000000000000000000015"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::FormatNumberText(c.value), c.text) << c.value;
    }
}

// Against a plain reference built on snprintf: the program's writer rounds a float to the same
// 7 digits (ties to even) and places comma and zeros the same way. Ties and decade edges first,
// then floats spread over every binade the screen and the normalised strokes use, both signs.
TEST(NumberText, FloatsAreWrittenAsSnprintfRoundsThem) {
    std::vector<float> values = {0.5F,          -3.25F,       64.0F,      12.5F,       1234567.5F,
                                 1234568.5F,    0.12345675F,  9999999.0F, 9999999.5F,  99.99999F,
                                 0.99999997F,   9.9999999F,   999999.94F, 1e7F,        0.0000010000001F,
                                 9.9999997e-7F, 1e-6F,        0.1F,       1.0F / 3.0F, 5.0F * 48.0F / -299.0F,
                                 16777215.0F,   123456789.0F, 3e9F};
    const auto low = std::bit_cast<std::uint32_t>(1e-6F);
    const auto high = std::bit_cast<std::uint32_t>(1e9F);
    for (std::uint32_t bits = low; bits < high; bits += 9973) {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(-std::bit_cast<float>(bits));
    }
    int wrong = 0;
    for (const float v : values) {
        const std::string expected = qs::test::ReferenceNumberText(static_cast<double>(v));
        const std::string text = qs::FormatNumberText(static_cast<double>(v));
        if (text != expected && ++wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << v << ": " << text << " instead of " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NumberText, ParsesTheFileTextsAndRejectsOthers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"12,5", 12.5},
        {"-0,803", -0.803},
        {"64", 64.0},
        {"1.5", 1.5},
        {",5", 0.5},
        {"+3", 3.0},
        {"1E-07", 1e-7},
        {"2,5e+3", 2500},
        {"12345678901234567890", 1.2345678901234567e19},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"1e+-5", std::nullopt},
        {"1e-", std::nullopt},
        // Below the smallest double: as close to 0 as a text can say, not "not a number".
        {"1e-400", 0.0},
        {"1,5e-2147483648", 0.0},
        {"1e-55555555555555556", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::ParseNumberText(c.text), c.value) << c.text;
    }
}

TEST(Cp1252, EveryByteRoundTripsAndOthersAreFlagged) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = qs::Cp1252ToUtf8(all);
    bool unmappable = false;
    EXPECT_EQ(qs::Utf8ToCp1252(utf8, &unmappable), all);
    EXPECT_FALSE(unmappable);
    EXPECT_EQ(qs::Cp1252ToUtf8("Actionassoci\xE9"), "Actionassocié");
    EXPECT_EQ(qs::Cp1252ToUtf8("\x80\x9C\x9F"), "€œŸ");
    EXPECT_EQ(qs::Utf8ToCp1252("€ é 日", &unmappable), "\x80 \xE9 ?");
    EXPECT_TRUE(unmappable);
}

} // namespace

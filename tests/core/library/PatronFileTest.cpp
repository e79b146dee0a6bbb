#include "core/library/PatronFile.h"

#include "ReferenceSplit.h"
#include "core/library/NumberText.h"
#include "platform/FileStore.h"
#include "support/ScratchFolder.h"

#ifndef _WIN32
#include "platform/posix/SystemCalls.h"
#include "support/posix/RefuseNewFiles.h"
#endif

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using qs::test::readBytes;
using qs::test::writeBytes;

fs::path golden(const char* name) {
    return fs::path(QS_LIBRARY_TEST_DATA) / name;
}

class PatronFileTest : public qs::test::ScratchFolderTest {};

void addPatron(qs::PatronTable& t, const std::string& name, const std::vector<float>& x, const std::vector<float>& y,
               const std::string& action = {}) {
    const int slot = qs::ChooseSaveSlot(t);
    qs::Drawing d;
    std::copy(x.begin(), x.end(), d.x.begin());
    std::copy(y.begin(), y.end(), d.y.begin());
    d.count = static_cast<std::int16_t>(x.size());
    ASSERT_TRUE(qs::StorePatron(t, slot, name, d));
    t.patrons[static_cast<std::size_t>(slot)].action = action;
}

// The example patron, one without points, one without action, an emptied slot between them.
qs::PatronTable basicTable() {
    qs::PatronTable t;
    addPatron(t, "TROIS", {0, 12.5F, 64}, {0, -0.8026756F, 48}, "T:Bonjour é");
    addPatron(t, "EFFACÉ", {1}, {1}, "C:1");
    addPatron(t, "VIDE", {}, {}, "P:/usr/bin/xterm");
    addPatron(t, "SANS_ACTION", {0, 64}, {48, 0});
    qs::EmptyPatronSlot(t, "EFFACÉ");
    return t;
}

// Names and actions that the profile rules alone would merge, cut or lose.
qs::PatronTable awkwardTable() {
    qs::PatronTable t;
    addPatron(t, "DOUBLE", {0, 1}, {0, 1}, "T:premier");
    addPatron(t, "double", {0, 2}, {0, 2}, "T:second");
    addPatron(t, "DOUBLE", {0, 3}, {0, 3}, "T:ligne 1\r\n[Pos]\r\nX=0");
    addPatron(t, "POS", {0, 4}, {0, 4});
    addPatron(t, "Pos", {0, 5}, {0, 5});
    addPatron(t, "日本", {0, 6}, {0, 6}, "T:fin ");
    addPatron(t, " ", {0, 7}, {0, 7});
    return t;
}

TEST_F(PatronFileTest, WritesTheGoldenFilesAndReadsThemBack) {
    struct Case {
        const char* golden;
        qs::PatronTable table;
        double posX;
        double posY;
    };
    const std::vector<Case> cases = {{"basic.AI", basicTable(), 1500, 2250.5}, {"awkward.AI", awkwardTable(), -300, 0}};
    for (const auto& c : cases) {
        const fs::path file = m_dir / c.golden;
        const qs::PatronFileWrite w = qs::WritePatronFile(file, c.table, c.posX, c.posY);
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_EQ(readBytes(file), readBytes(golden(c.golden))) << c.golden;

        qs::PatronTable back;
        const qs::PatronFileLoad load = qs::LoadPatronFile(file, back);
        EXPECT_TRUE(load.problems.empty()) << c.golden << ": " << load.problems.front();
        EXPECT_EQ(load.posX, qs::FormatNumberText(c.posX));
        EXPECT_EQ(load.posY, qs::FormatNumberText(c.posY));
        int slot = 0;
        for (const qs::Patron& p : c.table.patrons) {
            if (!p.isStored()) {
                continue;
            }
            const qs::Patron& q = back.patrons[static_cast<std::size_t>(slot++)];
            EXPECT_EQ(q.name, p.name) << c.golden;
            EXPECT_EQ(q.action, p.action) << c.golden;
            ASSERT_EQ(q.pointCount, p.pointCount) << c.golden;
            for (int k = 0; k < q.pointCount; ++k) {
                EXPECT_FLOAT_EQ(q.x[static_cast<std::size_t>(k)], p.x[static_cast<std::size_t>(k)]) << p.name;
                EXPECT_FLOAT_EQ(q.y[static_cast<std::size_t>(k)], p.y[static_cast<std::size_t>(k)]) << p.name;
            }
        }
        EXPECT_EQ(back.PatronCount, slot) << c.golden;

        // Rewritten from what was read: the same bytes.
        ASSERT_TRUE(qs::WritePatronFile(file, back, c.posX, c.posY).ok);
        EXPECT_EQ(readBytes(file), readBytes(golden(c.golden))) << c.golden;
    }
}

TEST_F(PatronFileTest, NumberTextsComeBackUnchanged) {
    const fs::path file = m_dir / "texts.AI";
    writeBytes(file, "[A]\r\nInd=3\r\nX=.0.12,5.64\r\nY=.1.5000000.0,1000.9\r\nActionassoci\xE9=\r\n"
                     "[B]\r\nInd=2\r\nX=.1.5.7\r\nY=.x. 2\r\nActionassoci\xE9=\r\n"
                     "[Pos]\r\nX=15\r\nY=30\r\n");
    qs::PatronTable t;
    const qs::PatronFileLoad load = qs::LoadPatronFile(file, t);
    ASSERT_EQ(t.PatronCount, 2);
    EXPECT_EQ(t.patrons[0].x, (std::vector<float>{0, 12.5F, 64}));
    EXPECT_FLOAT_EQ(t.patrons[0].y[2], 0.1F);
    EXPECT_EQ(t.patrons[1].y[0], 0.0F); // "x" counts as 0 and keeps its text
    ASSERT_TRUE(qs::WritePatronFile(file, t, 15, 30).ok);
    // Only what "Ind" leaves out goes; a copy of the original was kept for it. The empty piece
    // between "x" and " 2" would vanish as the last one, so it is written as its number.
    EXPECT_EQ(readBytes(file), "[A]\r\nInd=3\r\nX=.0.12,5.64\r\nY=.1.5000000.0,1000\r\nActionassoci\xE9=\r\n"
                               "[B]\r\nInd=2\r\nX=.1.5\r\nY=.x.0\r\nActionassoci\xE9=\r\n"
                               "[Pos]\r\nX=15\r\nY=30\r\n");
    ASSERT_TRUE(load.keptCopy.has_value());
    EXPECT_TRUE(fs::exists(*load.keptCopy));
}

// Each value is the number strtod reads in its own text (0 when none), wherever the piece stands
// in the list, and the list holds the pieces the split walk finds. The last pieces lie halfway between
// two floats: they go to the even one, as their correctly rounded quotient does.
TEST_F(PatronFileTest, EveryPieceReadsAsItsOwnText) {
    const std::vector<std::string> pieces = {"0",
                                             "-0",
                                             "7",
                                             "-12,5",
                                             "0,1133446",
                                             "-0,02560059",
                                             "123456789012345",
                                             "1234567890123456",
                                             ",5",
                                             "-,5",
                                             "5,",
                                             "-",
                                             ",",
                                             "1,2,3",
                                             "1-2",
                                             "+5",
                                             "1e3",
                                             "2,5E-1",
                                             "1.5",
                                             "x",
                                             "",
                                             "00000000000000012",
                                             "99999999,9999999",
                                             "\xE9",
                                             "1234,567",
                                             "12345678",
                                             "-1234,567",
                                             "123456789",
                                             "0,001234",
                                             "1234567,",
                                             ",1234567",
                                             "12,34,56",
                                             "1234/567",
                                             "123:4567",
                                             "12\xE9"
                                             "4567",
                                             "8388608,5",
                                             "8388609,5",
                                             "16777217",
                                             "-16777219",
                                             "-0,113344",
                                             "-12345678",
                                             "a,1133446",
                                             "-,1133446",
                                             "1-1234567",
                                             "-1-2",
                                             "?",
                                             "1?2",
                                             "@5",
                                             "5\x7F"};
    const fs::path file = m_dir / "pieces.AI";
    for (const std::string& t : pieces) {
        // The piece in the middle of a list (short ones are read a word at a time, the others by
        // the general reader), after long pieces, after thousands of tiny pieces half of which
        // are no numbers, then at its end, where no word is left to read; a list ending on "."
        // has no last piece.
        const std::string across = ".0,1133446.0,2266855.0,3400301.0,4533747.0,5667194.0,680060.";
        std::string tiny;
        for (int i = 0; i < 1500; ++i) {
            tiny += ".x.1";
        }
        for (const std::string& list : {".1,5." + t + ".-2", "." + t + ".123,4567.-2.3,5", across + t + ".-2",
                                        tiny + "." + t + ".-2", ".1,5.-2." + t, "." + t, "." + t + ".", t}) {
            writeBytes(file, "[A]\r\nX=" + list + "\r\nY=.0\r\n[Pos]\r\nX=0\r\nY=0\r\n");
            qs::PatronTable table;
            qs::LoadPatronFile(file, table);
            std::vector<std::string> split;
            const int n = qs::test::SplitValues(list, ".", 1, split);
            const std::vector<float>& x = table.patrons[0].x;
            ASSERT_EQ(x.size(), static_cast<std::size_t>(n)) << list;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const float want = qs::test::ReferenceValue(split[i]);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(x[i]), std::bit_cast<std::uint32_t>(want))
                    << list << " piece " << i << ": " << x[i] << " for " << want;
            }
        }
    }
}

struct Malformed {
    const char* what;
    std::string file;
    std::vector<std::string> names;
    std::vector<int> counts;
    std::vector<float> firstX;         // x[0] of each patron with points, as a guard against borrowed values
    std::vector<const char*> problems; // a fragment of each problem expected, in order
};

std::string section(const std::string& name, const std::string& ind, const std::string& x, const std::string& y) {
    return "[" + name + "]\r\n" + (ind == "-" ? "" : "Ind=" + ind + "\r\n") + "X=" + x + "\r\nY=" + y + "\r\n";
}

// Every field of every slot, for a table loaded over another.
void expectSameTable(const qs::PatronTable& a, const qs::PatronTable& b, const std::string& what) {
    ASSERT_EQ(a.PatronCount, b.PatronCount) << what;
    for (std::size_t i = 0; i < a.patrons.size(); ++i) {
        const qs::Patron& p = a.patrons[i];
        const qs::Patron& q = b.patrons[i];
        EXPECT_TRUE(p.name == q.name && p.x == q.x && p.y == q.y && p.xText == q.xText && p.yText == q.yText &&
                    p.xList == q.xList && p.yList == q.yList && p.pointCount == q.pointCount && p.action == q.action)
            << what << ": slot " << i << " (" << p.name << " / " << q.name << ")";
    }
}

TEST_F(PatronFileTest, MalformedFilesLoadWhatTheyCanAndSaySo) {
    std::string manySections;
    for (int i = 0; i < 103; ++i) {
        manySections += section("P" + std::to_string(i), "2", ".1.2", ".3.4");
    }
    std::string longList;
    for (int i = 0; i < 5100; ++i) {
        longList += ".7";
    }
    const std::vector<Malformed> cases = {
        {"empty file", "", {}, {}, {}, {}},
        {"Ind missing", section("A", "-", ".1.2", ".3.4"), {"A"}, {2}, {1}, {"absente"}},
        {"Ind not a number", section("A", "deux", ".1.2", ".3.4"), {"A"}, {2}, {1}, {"non numérique"}},
        {"Ind negative", section("A", "-3", ".1.2", ".3.4"), {"A"}, {2}, {1}, {"non numérique"}},
        {"fewer values than Ind never borrow the previous patron's",
         section("A", "4", ".1.2.3.4", ".1.2.3.4") + section("B", "4", ".9", ".9.9"),
         {"A", "B"},
         {4, 1},
         {1, 9},
         {"n'en donnent que 1", "valeurs au-delà", "copie"}},
        {"no point lists at all", section("A", "3", "", ""), {"A"}, {0}, {}, {"n'en donnent que 0"}},
        {"values that are not numbers", section("A", "2", ".1.x", ".3.4"), {"A"}, {2}, {1}, {"non numériques"}},
        {"more than 5001 values", section("A", "5100", longList, longList), {"A"}, {5100}, {7}, {"5001"}},
        {"Pos first hides the rest, kept in the copy",
         "[Pos]\r\nX=1\r\n" + section("A", "2", ".1.2", ".3.4"),
         {},
         {},
         {},
         {"1 section(s) après la section « Pos »", "copie"}},
        {"sections after Pos are kept in the copy",
         section("A", "2", ".1.2", ".3.4") + "[Pos]\r\nX=1\r\n" + section("B", "1", ".5", ".6") +
             "Actionassoci\xE9=T:secret\r\n" + section("C", "1", ".5", ".6"),
         {"A"},
         {2},
         {1},
         {"2 section(s) après la section « Pos »", "copie"}},
        {"pos in another case is a patron",
         section("POS", "2", ".1.2", ".3.4") + "[Pos]\r\nX=1\r\n",
         {"POS"},
         {2},
         {1},
         {}},
        {"two sections of one name stay apart",
         section("A", "2", ".1.2", ".3.4") + section("a", "2", ".5.6", ".7.8"),
         {"A", "a"},
         {2, 2},
         {1, 5},
         {}},
        {"a section without a usable name", section("-", "2", ".1.2", ".3.4"), {"SANS_NOM"}, {2}, {1}, {"SANS_NOM"}},
        {"103 patron sections", manySections, {}, {}, {}, {"103 sections", "copie"}},
        {"binary garbage: keys before any section, a \"[\" without \"]\" is no section",
         std::string("\x00\xFF[\x01=\x02\r\n=\r\n[", 12),
         {},
         {},
         {},
         {"2 clé(s) avant la première section", "copie"}},
        {"a section named by nothing", "[]\r\n", {"SANS_NOM"}, {0}, {}, {"SANS_NOM", "absente"}},
        {"unknown and repeated keys are told and kept in the copy",
         section("A", "1", ".1", ".2") + "Couleur=rouge\r\nx=.9\r\n[Pos]\r\nX=1\r\nZ=3\r\n",
         {"A"},
         {1},
         {1},
         {"« Couleur », « x »", "Section « Pos » : clé(s) inconnue(s) ou en double, non réécrite(s) : « Z »", "copie"}},
        {"an action key saved in UTF-8 by an editor is taken, and told",
         section("A", "1", ".1", ".2") + "Actionassoci\xC3\xA9=T:caf\xC3\xA9\r\n" +
             section("\xC9T\xC9", "1", ".3", ".4"),
         {"A", "ÉTÉ"},
         {1, 1},
         {1, 3},
         {"enregistrée en UTF-8", "copie"}},
    };
    // Each file is also loaded over the table of the case before, which must leave no trace.
    qs::PatronTable reused = basicTable();
    for (const auto& c : cases) {
        const fs::path file = m_dir / "bad.AI";
        fs::remove(file);
        for (const auto& e : fs::directory_iterator(m_dir)) {
            fs::remove(e.path());
        }
        writeBytes(file, c.file);
        qs::PatronTable t;
        const qs::PatronFileLoad load = qs::LoadPatronFile(file, t);
        if (std::string(c.what) == "103 patron sections") {
            EXPECT_EQ(t.PatronCount, 101);
            EXPECT_EQ(t.patrons[100].name, "P100");
        } else {
            ASSERT_EQ(t.PatronCount, c.names.size()) << c.what;
            std::size_t withPoints = 0;
            for (std::size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(t.patrons[i].name, c.names[i]) << c.what;
                EXPECT_EQ(t.patrons[i].pointCount, c.counts[i]) << c.what;
                EXPECT_EQ(qs::UsablePointCount(t.patrons[i]), t.patrons[i].pointCount) << c.what;
                if (c.counts[i] > 0) {
                    EXPECT_EQ(t.patrons[i].x[0], c.firstX[withPoints++]) << c.what;
                }
            }
        }
        ASSERT_EQ(load.problems.size(), c.problems.size())
            << c.what << (load.problems.empty() ? "" : ": " + load.problems[0]);
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_NE(load.problems[i].find(c.problems[i]), std::string::npos) << c.what << ": " << load.problems[i];
        }
        if (load.keptCopy) {
            EXPECT_EQ(readBytes(*load.keptCopy), c.file) << c.what;
        }
        qs::LoadPatronFile(file, reused);
        expectSameTable(reused, t, c.what);
        // Loading and rewriting go on.
        EXPECT_TRUE(qs::WritePatronFile(file, t, 0, 0).ok) << c.what;
    }
}

// Load, rewrite, load again: the same table, and a second rewrite gives the bytes of the first.
// Each case also says how its point lists come out of the first rewrite.
TEST_F(PatronFileTest, LoadAndRewriteIsAFixedPoint) {
    struct Case {
        const char* what;
        std::string file;
        std::string rewrittenLists; // "X=...\r\nY=..." of the first patron after one rewrite
    };
    const std::vector<Case> cases = {
        {"a byte beyond ASCII in a list stays that byte", section("A", "2", ".\xE9.1", ".0.1"), "X=.\xE9.1\r\nY=.0.1"},
        {"a blank between pieces", section("A", "2", ".0 .1", ".0.1"), "X=.0.0\r\nY=.0.1"},
        {"an empty piece, then an empty last piece", section("A", "2", "..3", ".1."), "X=.0\r\nY=.1"},
        {"an empty piece inside a list", section("A", "2", "..3", ".1.2"), "X=..3\r\nY=.1.2"},
        {"a tab as a piece", section("A", "2", ".\t.1", ".1.2"), "X=.\t.1\r\nY=.1.2"},
        {"a tab as the last piece kept", section("A", "1", ".\t.1", ".1.2"), "X=.0\r\nY=.1"},
        {"texts piece by piece, the last one empty", section("A", "2", ".x .", "5.6.7"), "X=.x.0\r\nY=..6"},
    };
    for (const auto& c : cases) {
        const fs::path original = m_dir / "original.AI";
        const fs::path rewritten = m_dir / "rewritten.AI";
        writeBytes(original, c.file);
        qs::PatronTable first;
        qs::LoadPatronFile(original, first);
        ASSERT_TRUE(qs::WritePatronFile(rewritten, first, 0, 0).ok) << c.what;
        const std::string once = readBytes(rewritten);
        EXPECT_NE(once.find(c.rewrittenLists), std::string::npos) << c.what << ":\n" << once;

        qs::PatronTable second;
        qs::LoadPatronFile(rewritten, second);
        ASSERT_EQ(second.PatronCount, first.PatronCount) << c.what;
        for (std::size_t i = 0; i < first.PatronCount; ++i) {
            const qs::Patron& a = first.patrons[i];
            const qs::Patron& b = second.patrons[i];
            EXPECT_EQ(b.name, a.name) << c.what;
            EXPECT_EQ(b.action, a.action) << c.what;
            ASSERT_EQ(qs::UsablePointCount(b), qs::UsablePointCount(a)) << c.what;
            for (std::size_t k = 0; k < static_cast<std::size_t>(qs::UsablePointCount(a)); ++k) {
                EXPECT_EQ(b.x[k], a.x[k]) << c.what;
                EXPECT_EQ(b.y[k], a.y[k]) << c.what;
            }
        }
        ASSERT_TRUE(qs::WritePatronFile(rewritten, second, 0, 0).ok) << c.what;
        EXPECT_EQ(readBytes(rewritten), once) << c.what;
    }
}

// The lists a load keeps whole share the file's bytes (or get their own copy when the file is
// mostly something else): a copy of the table must keep them through later loads into the
// table it was taken from.
TEST_F(PatronFileTest, KeptListsOutliveLaterLoads) {
    std::string longList;
    for (int i = 0; i < 400; ++i) {
        longList += "." + std::to_string(i % 97) + ",25";
    }
    const std::string mostlyLists = section("A", "400", longList, longList) + section("B", "2", ".1.2", ".3.4");
    const std::string mostlyOther = ";" + std::string(20000, 'c') + "\r\n" + section("A", "2", ".1.2", ".3.4");
    const std::string other = section("C", "3", ".7.8.9", ".6.5.4") + section("D", "400", longList, longList);
    for (const std::string& file : {mostlyLists, mostlyOther}) {
        const fs::path path = m_dir / "patrons.AI";
        const fs::path rewritten = m_dir / "rewritten.AI";
        writeBytes(path, file);
        qs::PatronTable table;
        qs::LoadPatronFile(path, table);
        ASSERT_TRUE(qs::WritePatronFile(rewritten, table, 0, 0).ok);
        const std::string once = readBytes(rewritten);
        const qs::PatronTable copy = table;

        writeBytes(path, other);
        for (int round = 0; round < 3; ++round) {
            qs::LoadPatronFile(path, table);
        }
        ASSERT_EQ(table.patrons[0].xList.view(), ".7.8.9");
        ASSERT_TRUE(qs::WritePatronFile(rewritten, copy, 0, 0).ok);
        EXPECT_EQ(readBytes(rewritten), once);
        EXPECT_EQ(copy.patrons[0].xList.view(), file == mostlyLists ? std::string_view(longList) : ".1.2");
    }
}

// A file an editor saved in UTF-8, with a byte-order mark or without: read as UTF-8, told once,
// kept as a copy, and rewritten in Windows-1252.
TEST_F(PatronFileTest, Utf8FilesAreReadAsUtf8AndRewrittenInWindows1252) {
    const std::string body =
        "[PREMIER]\r\nInd=1\r\nX=.1\r\nY=.2\r\nActionassoci\xC3\xA9=T:\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n"
        "[D\xC3\x89J\xC3\x80]\r\nInd=1\r\nX=.3\r\nY=.4\r\nActionassoci\xC3\xA9=\r\n"
        "[Pos]\r\nX=15\r\nY=30\r\n";
    for (const std::string& bytes : {"\xEF\xBB\xBF" + body, body}) {
        const fs::path file = m_dir / "utf8.AI";
        for (const auto& e : fs::directory_iterator(m_dir)) {
            fs::remove(e.path());
        }
        writeBytes(file, bytes);
        qs::PatronTable t;
        const qs::PatronFileLoad load = qs::LoadPatronFile(file, t);
        ASSERT_EQ(t.PatronCount, 2);
        EXPECT_EQ(t.patrons[0].name, "PREMIER");
        EXPECT_EQ(t.patrons[0].action, "T:été €");
        EXPECT_EQ(t.patrons[1].name, "DÉJÀ");
        ASSERT_EQ(load.problems.size(), 2U);
        EXPECT_NE(load.problems[0].find("UTF-8"), std::string::npos) << load.problems[0];
        ASSERT_TRUE(load.keptCopy.has_value());
        EXPECT_EQ(readBytes(*load.keptCopy), bytes);
        ASSERT_TRUE(qs::WritePatronFile(file, t, 15, 30).ok);
        EXPECT_EQ(readBytes(file), "[PREMIER]\r\nInd=1\r\nX=.1\r\nY=.2\r\nActionassoci\xE9=T:\xE9t\xE9 \x80\r\n"
                                   "[D\xC9J\xC0]\r\nInd=1\r\nX=.3\r\nY=.4\r\nActionassoci\xE9=\r\n"
                                   "[Pos]\r\nX=15\r\nY=30\r\n");
        qs::PatronTable again;
        EXPECT_TRUE(qs::LoadPatronFile(file, again).problems.empty());
    }
}

// The window position is read from "Pos" in any case, as the profile service finds it, while
// the load still stops at "Pos" exactly.
TEST_F(PatronFileTest, PositionIsReadFromPosInAnyCase) {
    struct Case {
        const char* what;
        std::string file;
        int patrons;
        std::optional<std::string> posX;
    };
    const Case cases[] = {
        {"hand-edited [pos]", section("A", "1", ".1", ".2") + "[pos]\r\nX=15\r\nY=30\r\n", 2, "15"},
        {"[POS] before [Pos]", section("A", "1", ".1", ".2") + "[POS]\r\nX=7\r\n[Pos]\r\nX=15\r\n", 2, "7"},
        {"[Pos]", section("A", "1", ".1", ".2") + "[Pos]\r\nX=15\r\n", 1, "15"},
        {"none", section("A", "1", ".1", ".2"), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path file = m_dir / "pos.AI";
        writeBytes(file, c.file);
        qs::PatronTable t;
        const qs::PatronFileLoad load = qs::LoadPatronFile(file, t);
        EXPECT_EQ(t.PatronCount, c.patrons) << c.what;
        EXPECT_EQ(load.posX, c.posX) << c.what;
    }
}

TEST_F(PatronFileTest, MissingFileIsAFirstStart) {
    qs::PatronTable t;
    t.PatronCount = 5;
    const qs::PatronFileLoad load = qs::LoadPatronFile(m_dir / "none.AI", t);
    EXPECT_EQ(t.PatronCount, 0);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_FALSE(load.posX.has_value());
}

// The cases below steer or read POSIX calls; the Windows file store has its own tests.
#ifndef _WIN32
TEST_F(PatronFileTest, RewriteCreatesAPrivateFileInAPrivateFolder) {
    const fs::path file = m_dir / "new" / "deeper" / "q.AI";
    ASSERT_TRUE(qs::WritePatronFile(file, basicTable(), 0, 0).ok);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777U, 0600U);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777U, 0700U);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1); // no temp left
}
#endif

TEST_F(PatronFileTest, AnOldPatronFileIsTakenOverOnceAndLeftInPlace) {
    struct Case {
        const char* what;
        const char* current; // nullptr: no file yet
        const char* old;     // nullptr: none at the old place
        bool ok;
        const char* after; // the file afterwards, nullptr: still none
    };
    const Case cases[] = {
        {"first start with an old file", nullptr, "[OLD]\r\nInd=0\r\n", true, "[OLD]\r\nInd=0\r\n"},
        {"the new place already holds one", "[NEW]\r\n", "[OLD]\r\n", true, "[NEW]\r\n"},
        {"nothing anywhere", nullptr, nullptr, true, nullptr},
    };
    for (const auto& c : cases) {
        const fs::path file = m_dir / "new" / "q.AI";
        const fs::path old = m_dir / "old.AI";
        fs::remove_all(m_dir / "new");
        fs::remove(old);
        if (c.current != nullptr) {
            fs::create_directories(file.parent_path());
            writeBytes(file, c.current);
        }
        if (c.old != nullptr) {
            writeBytes(old, c.old);
        }
        EXPECT_EQ(qs::AdoptOldPatronFile(file, old).ok(), c.ok) << c.what;
        EXPECT_EQ(fs::exists(file), c.after != nullptr) << c.what;
        if (c.after != nullptr) {
            EXPECT_EQ(readBytes(file), c.after) << c.what;
        }
        if (c.old != nullptr) {
            EXPECT_EQ(readBytes(old), c.old) << c.what << ": the old file must stay as it was";
        }
    }
    // No old place at all (POSIX), and an old place that is a folder: nothing read, a clear failure.
    EXPECT_TRUE(qs::AdoptOldPatronFile(m_dir / "q2.AI", {}).ok());
    fs::create_directories(m_dir / "oldfolder.AI");
    const qs::Result folder = qs::AdoptOldPatronFile(m_dir / "q3.AI", m_dir / "oldfolder.AI");
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.message().empty());
    EXPECT_FALSE(fs::exists(m_dir / "q3.AI"));
}

TEST_F(PatronFileTest, FailedRewriteKeepsTheOldFile) {
    // The place of the file is taken by a folder: it cannot be replaced.
    const fs::path taken = m_dir / "taken.AI";
    fs::create_directories(taken / "inside");
    const qs::PatronFileWrite w = qs::WritePatronFile(taken, basicTable(), 0, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("gardé"), std::string::npos) << w.error;
    EXPECT_TRUE(fs::exists(taken / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1); // no temp left

    // The folder of the file is a file.
    const fs::path blocked = m_dir / "plain";
    writeBytes(blocked, "x");
    EXPECT_FALSE(qs::WritePatronFile(blocked / "q.AI", basicTable(), 0, 0).ok);

#ifndef _WIN32
    // A folder the user may not write to refuses the temporary file (steered: root may write anywhere).
    const fs::path file = m_dir / "ro" / "q.AI";
    ASSERT_TRUE(qs::WritePatronFile(file, basicTable(), 0, 0).ok);
    const std::string before = readBytes(file);
    qs::posix::SystemCalls calls = qs::posix::RealSystemCalls();
    qs::test::RefuseNewFiles(calls);
    const qs::posix::ScopedSystemCalls readOnly(calls);
    qs::PatronTable other;
    EXPECT_FALSE(qs::WritePatronFile(file, other, 0, 0).ok);
    EXPECT_EQ(readBytes(file), before);
#endif
}

#ifndef _WIN32
TEST_F(PatronFileTest, UnreadableOldFileIsMovedAsideNotOverwritten) {
    const fs::path file = m_dir / "q.AI";
    writeBytes(file, "[A]\r\nInd=0\r\n");
    // The file refuses to be opened (steered: root may read anything).
    qs::posix::SystemCalls calls = qs::posix::RealSystemCalls();
    calls.open = [real = calls.open, refused = file.string()](const char* path, int flags) {
        if (path == refused) {
            errno = EACCES;
            return -1;
        }
        return real(path, flags);
    };
    const qs::posix::ScopedSystemCalls unreadable(calls);
    qs::PatronTable t;
    EXPECT_EQ(qs::LoadPatronFile(file, t).problems.size(), 1U);
    const qs::PatronFileWrite w = qs::WritePatronFile(file, t, 0, 0);
    EXPECT_TRUE(w.ok);
    ASSERT_EQ(w.problems.size(), 1U);
    EXPECT_EQ(readBytes(m_dir / "q.AI.bak"), "[A]\r\nInd=0\r\n");
}

TEST(PatronFilePath, FollowsXdgAndKeepsToItsFolder) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg != nullptr ? savedXdg : "";
    const std::string home = savedHome != nullptr ? savedHome : "";
    struct Case {
        const char* xdg; // nullptr: unset
        const char* exe;
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "quillstorm", "/cfg/quillstorm/quillstorm.AI"},
        {"/cfg", "/usr/bin/Quillstorm.exe", "/cfg/quillstorm/Quillstorm.AI"},
        {"/cfg", "../../etc/passwd", "/cfg/quillstorm/passwd.AI"},
        {"/cfg", "", "/cfg/quillstorm/quillstorm.AI"},
        {"relative", "qs", "/home/u/.config/quillstorm/qs.AI"},
        {nullptr, "qs", "/home/u/.config/quillstorm/qs.AI"},
    };
    ::setenv("HOME", "/home/u", 1);
    for (const auto& c : cases) {
        if (c.xdg != nullptr) {
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(qs::PatronFilePath(c.exe), fs::path(c.path)) << c.exe;
    }
    savedXdg != nullptr ? ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome != nullptr ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}
#else
TEST(PatronFilePath, KeepsAProgramNameOutsideTheAnsiCodePage) {
    // The program's name comes as UTF-8; Windows names the file in UTF-16.
    EXPECT_EQ(qs::PatronFilePath("C:\\Программы\\Quillstörm 東京.exe"),
              qs::SettingsFolder() / L"Quillst\u00f6rm \u6771\u4eac.AI");
}
#endif

} // namespace

// Actions per application ride in the patron's own section as "Action.<name>" keys: a reader of
// Ind, X, Y and Actionassocié alone finds what it always did, and this program keeps them whole.
TEST_F(PatronFileTest, ApplicationActionsComeBackByteForByte) {
    const std::string file = "[ROND]\r\nInd=2\r\nX=.0.64\r\nY=.48.0\r\nActionassoci\xE9=C:Copier\r\n"
                             "Action.firefox=C:Pr\xE9"
                             "c\xE9"
                             "dent\r\nAction.xterm=&T:ls&#13;&#10;\r\n"
                             "[Pos]\r\nX=0\r\nY=0\r\n";
    const fs::path original = m_dir / "original.AI";
    writeBytes(original, file);
    qs::PatronTable table;
    const qs::PatronFileLoad load = qs::LoadPatronFile(original, table);
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_FALSE(load.keptCopy);
    const qs::Patron& p = table.patrons[0];
    EXPECT_EQ(p.action, "C:Copier");
    ASSERT_EQ(p.appActions.size(), 2U);
    EXPECT_EQ(p.appActions[0], (qs::AppAction{"firefox", "C:Précédent"}));
    EXPECT_EQ(p.appActions[1], (qs::AppAction{"xterm", "T:ls\r\n"}));
    ASSERT_NE(qs::FindAppAction(p, "XTerm"), nullptr); // names compare as the file's keys do
    EXPECT_EQ(qs::FindAppAction(p, "gimp"), nullptr);

    const fs::path rewritten = m_dir / "rewritten.AI";
    ASSERT_TRUE(qs::WritePatronFile(rewritten, table, 0, 0).ok);
    EXPECT_EQ(readBytes(rewritten), file);

    // A second key for the same application is one that no read reaches: told, and dropped.
    writeBytes(original, section("A", "2", ".0.1", ".0.1") + "Action.gimp=C:Tout\r\nACTION.GIMP=C:Fermer\r\n");
    const qs::PatronFileLoad twice = qs::LoadPatronFile(original, table);
    ASSERT_EQ(twice.problems.size(), 2U); // the key, and the copy kept
    EXPECT_NE(twice.problems[0].find("ACTION.GIMP"), std::string::npos) << twice.problems[0];
    ASSERT_EQ(table.patrons[0].appActions.size(), 1U);
    EXPECT_EQ(table.patrons[0].appActions[0].action, "C:Tout");
}

TEST(PatronTable, ApplicationActionsAreSetReplacedAndTakenAway) {
    qs::Patron p;
    qs::SetAppAction(p, "firefox", "C:Copier");
    qs::SetAppAction(p, "FireFox", "C:Coller"); // the same application
    qs::SetAppAction(p, "xterm", "T:x");
    ASSERT_EQ(p.appActions.size(), 2U);
    EXPECT_EQ(p.appActions[0], (qs::AppAction{"firefox", "C:Coller"}));
    qs::SetAppAction(p, "FIREFOX", "");
    ASSERT_EQ(p.appActions.size(), 1U);
    EXPECT_EQ(p.appActions[0].application, "xterm");

    const std::vector<std::pair<std::string, bool>> names = {
        {"firefox", true}, {"mspaint.exe", true}, {"Gimp-2.10", true},    {"", false},     {"a=b", false},
        {" lead", false},  {"trail ", false},     {"line\nbreak", false}, {"日本", false},
    };
    for (const auto& [name, storable] : names) {
        EXPECT_EQ(qs::IsStorableApplicationName(name), storable) << name;
    }
}

// Exported patrons come back on another machine as they were; the import adds them to the
// table only, up to 100, and says what it left out and why.
TEST_F(PatronFileTest, ExportThenImportMergesUpToTheLimit) {
    qs::PatronTable mine = basicTable();
    mine.patrons[0].appActions.push_back({"firefox", "C:Copier"});
    const fs::path shared = m_dir / "partage.AI";
    ASSERT_TRUE(qs::ExportPatronFile(shared, mine, {0, 3}).ok);
    const std::string exported = readBytes(shared);
    EXPECT_EQ(exported.find("[Pos]"), std::string::npos);
    EXPECT_NE(exported.find("Action.firefox=C:Copier\r\n"), std::string::npos);
    EXPECT_EQ(exported.find("EFFACÉ"), std::string::npos);

    // An older version reads the export as its own patron file.
    qs::PatronTable asOwn;
    EXPECT_TRUE(qs::LoadPatronFile(shared, asOwn).problems.empty());
    EXPECT_EQ(asOwn.PatronCount, 2);

    qs::PatronTable other;
    addPatron(other, "AUTRE", {0, 10}, {0, 10});
    const qs::PatronImport first = qs::ImportPatronFile(shared, other);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(other.PatronCount, 3);
    EXPECT_EQ(other.patrons[1].name, "TROIS");
    EXPECT_EQ(other.patrons[1].action, "T:Bonjour é");
    EXPECT_EQ(other.patrons[1].appActions, mine.patrons[0].appActions);
    EXPECT_EQ(qs::ImportSummary(first), "2 patrons importés.");
    // Twice the same file adds nothing more.
    const qs::PatronImport again = qs::ImportPatronFile(shared, other);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(qs::ImportSummary(again), "Aucun patron importé ; 2 laissés de côté : 2 (déjà présents).");
    EXPECT_EQ(readBytes(shared), exported); // only ever read

    // 500 patrons and a section that holds no points: 100 fit, the rest are counted.
    std::string many;
    for (int i = 0; i < 500; ++i) {
        many += section("P" + std::to_string(i), "2", ".0." + std::to_string(i), ".0.1");
    }
    many += "[VIDE]\r\nInd=0\r\nX=\r\nY=\r\n[Pos]\r\nX=1\r\nY=2\r\n";
    writeBytes(m_dir / "many.AI", many);
    qs::PatronTable full = other;
    const qs::PatronImport limited = qs::ImportPatronFile(m_dir / "many.AI", full);
    ASSERT_TRUE(limited.ok);
    EXPECT_EQ(full.PatronCount, qs::kSaveLimit);
    EXPECT_EQ(limited.added, 97);
    EXPECT_EQ(limited.leftOutLimit, 403);
    EXPECT_EQ(limited.badEntries, 1);
    EXPECT_EQ(qs::ImportSummary(limited), "97 patrons importés ; 404 laissés de côté : 403 (limite de 100 patrons "
                                          "atteinte), 1 (entrée illisible).");
}

TEST_F(PatronFileTest, ImportRefusesWhatIsNoPatronFileAndChangesNothing) {
    writeBytes(m_dir / "notes.txt", "Liste de courses\r\n[Lundi]\r\npain=2\r\n");
    writeBytes(m_dir / "binary.AI", std::string("\x7F"
                                                "ELF\x02\x01\x01\0\0\0",
                                                10));
    {
        std::ofstream big(m_dir / "big.AI", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(50U * 1024U * 1024U));
        big << '\n';
    }
    struct Case {
        const char* file;
        const char* said;
    };
    for (const Case& c :
         {Case{"notes.txt", "n'est pas un fichier de patrons"}, Case{"binary.AI", "n'est pas un fichier de patrons"},
          Case{"big.AI", "fait 50 Mo"}, Case{"absent.AI", "il n'existe pas"}}) {
        qs::PatronTable table = basicTable();
        const qs::PatronTable before = table;
        const qs::PatronImport result = qs::ImportPatronFile(m_dir / c.file, table);
        EXPECT_FALSE(result.ok) << c.file;
        EXPECT_NE(qs::ImportSummary(result).find(c.said), std::string::npos) << qs::ImportSummary(result);
        expectSameTable(table, before, c.file);
    }
    // Nothing is left beside the imported files either (no copy kept, no temporary).
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
}

TEST_F(PatronFileTest, ExportToAPlaceThatCannotBeWrittenSaysSoAndLeavesNothing) {
    writeBytes(m_dir / "plain", "x");
    const qs::PatronFileWrite intoAFile = qs::ExportPatronFile(m_dir / "plain" / "p.AI", basicTable(), {0});
    EXPECT_FALSE(intoAFile.ok);
    EXPECT_NE(intoAFile.error.find("Rien n'a été écrit"), std::string::npos) << intoAFile.error;
    EXPECT_FALSE(qs::ExportPatronFile(m_dir / "none.AI", basicTable(), {}).ok);
    EXPECT_FALSE(fs::exists(m_dir / "none.AI"));
#ifndef _WIN32
    qs::posix::SystemCalls calls = qs::posix::RealSystemCalls();
    qs::test::RefuseNewFiles(calls);
    const qs::posix::ScopedSystemCalls readOnly(calls);
    const qs::PatronFileWrite refused = qs::ExportPatronFile(m_dir / "p.AI", basicTable(), {0});
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(fs::exists(m_dir / "p.AI"));
#endif
}

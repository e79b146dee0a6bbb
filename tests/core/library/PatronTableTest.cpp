#include "core/library/PatronTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MakePatronName, UpperCasesAndJoinsWords) {
    struct Case {
        const char* answer;
        const char* name;
    };
    const Case cases[] = {
        {"mon geste", "MON_GESTE"},
        {"a  b", "A__B"},
        {" ", " "},
        {"   ", "__ "},
        {" x ", "_X_"},
        {"éàçœÿ ñ", "ÉÀÇŒŸ_Ñ"},
        {"straße", "STRAßE"},
        {"abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {"déjà-vu!", "DÉJÀ-VU!"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::MakePatronName(c.answer), c.name) << '"' << c.answer << '"';
    }
}

qs::Drawing strokeOf(int points) {
    qs::Drawing d;
    for (int i = 0; i < qs::kMaxPoints; ++i) {
        d.x[static_cast<std::size_t>(i)] = static_cast<float>(i);
        d.y[static_cast<std::size_t>(i)] = static_cast<float>(2 * i);
    }
    d.count = static_cast<std::int16_t>(points);
    return d;
}

// Replays saves ("+NAME") and deletes ("-NAME") and shows the table as "slot:name" plus the count.
std::string replay(const std::vector<std::string>& steps, qs::PatronTable& table) {
    for (const auto& step : steps) {
        const std::string name = step.substr(1);
        if (step[0] == '+') {
            const int slot = qs::ChooseSaveSlot(table);
            if (slot >= 0) {
                EXPECT_TRUE(qs::StorePatron(table, slot, name, strokeOf(3))) << step;
            }
        } else {
            qs::EmptyPatronSlot(table, name);
        }
    }
    std::string shown;
    for (int s = 0; s < qs::kSlotCount && !table.patrons[static_cast<std::size_t>(s)].isVacant(); ++s) {
        shown += table.patrons[static_cast<std::size_t>(s)].name + " ";
    }
    return shown + "#" + std::to_string(table.PatronCount);
}

TEST(PatronTable, SavesAndDeletesFollowTheSlotRules) {
    struct Case {
        std::vector<std::string> steps;
        const char* table;
    };
    const std::vector<Case> cases = {
        {{"+A", "+B", "+C"}, "A B C #3"},
        {{"+A", "+B", "+C", "-A"}, "- B C #2"},
        {{"+A", "+B", "+C", "-A", "+D"}, "D B C #3"},
        {{"+A", "+B", "+C", "-B", "+D"}, "A D C #3"},
        {{"+A", "+B", "+C", "-C", "+D"}, "A B D #3"},
        {{"+A", "+B", "+C", "-A", "-B", "+D", "+E"}, "D E C #3"},
        {{"+A", "+A"}, "A A #2"},
        {{"+A", "+A", "-A"}, "- A #1"},
        {{"+A", "-Z", "-a"}, "A #1"},
        {{"+A", "-A", "-A"}, "- #0"},
    };
    for (const auto& c : cases) {
        qs::PatronTable table;
        EXPECT_EQ(replay(c.steps, table), c.table);
    }
}

TEST(PatronTable, SaveLimitAndStoredContent) {
    qs::PatronTable table;
    std::vector<std::string> steps;
    for (int i = 0; i < 99; ++i) {
        steps.push_back("+P" + std::to_string(i));
    }
    replay(steps, table);
    EXPECT_EQ(qs::ChooseSaveSlot(table), 99);
    replay({"+LAST"}, table);
    EXPECT_EQ(table.PatronCount, 100);
    EXPECT_EQ(qs::ChooseSaveSlot(table), -1);

    // A save copies all 501 values, starts without action even in a slot that had one.
    qs::PatronTable t;
    replay({"+A"}, t);
    t.patrons[0].action = "T:bonjour";
    qs::EmptyPatronSlot(t, "A");
    EXPECT_EQ(t.patrons[0].action, "T:bonjour");
    EXPECT_EQ(t.patrons[0].pointCount, 0);
    EXPECT_TRUE(t.patrons[0].x.empty());
    ASSERT_TRUE(qs::StorePatron(t, qs::ChooseSaveSlot(t), "B", strokeOf(7)));
    EXPECT_EQ(t.patrons[0].action, "");
    EXPECT_EQ(t.patrons[0].pointCount, 7);
    EXPECT_EQ(t.patrons[0].x.size(), 501U);
    EXPECT_EQ(t.patrons[0].y[500], 1000.0F);
}

TEST(PatronTable, StoreRefusesSlotsThatWouldBreakTheTable) {
    qs::PatronTable table;
    const qs::Drawing d = strokeOf(3);
    EXPECT_FALSE(qs::StorePatron(table, -1, "A", d));
    EXPECT_FALSE(qs::StorePatron(table, 101, "A", d));
    EXPECT_FALSE(qs::StorePatron(table, 2, "A", d)); // would leave vacant slots inside the run
    EXPECT_FALSE(qs::StorePatron(table, 0, "", d));
    EXPECT_FALSE(qs::StorePatron(table, 0, "-", d));
    ASSERT_TRUE(qs::StorePatron(table, 0, "A", d));
    EXPECT_FALSE(qs::StorePatron(table, 0, "B", d)); // holds a live patron
    EXPECT_EQ(table.patrons[0].name, "A");
    EXPECT_EQ(table.PatronCount, 1);
}

TEST(PatronTable, DeleteLooksOnlyAtSlotsBelow100) {
    qs::PatronTable table;
    table.patrons[100].name = "HAUT";
    table.PatronCount = 1;
    EXPECT_EQ(qs::EmptyPatronSlot(table, "HAUT"), -1);
    EXPECT_EQ(table.PatronCount, 1);
}

TEST(PatronTable, UsablePointCountStaysWithinTheValuesHeld) {
    struct Case {
        int pointCount;
        std::size_t xs;
        std::size_t ys;
        int usable;
    };
    const Case cases[] = {
        {3000, 3000, 3000, 3000}, // a loaded patron may hold more than 501 points
        {10, 4, 10, 4},           // a count above the values held
        {10, 10, 3, 3},           {-5, 10, 10, 0}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        qs::Patron p;
        p.x.assign(c.xs, 2.5F);
        p.y.assign(c.ys, 3.5F);
        p.pointCount = static_cast<std::int16_t>(c.pointCount);
        EXPECT_EQ(qs::UsablePointCount(p), c.usable) << c.pointCount << " " << c.xs << " " << c.ys;
    }
}

} // namespace

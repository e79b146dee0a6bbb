#include "ui/library/PatronListFill.h"
#include "ui/library/PatronListView.h"
#include "ui/library/PatronSlots.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

Patron patron(const std::string& name, std::vector<float> x, std::vector<float> y, const std::string& action = {}) {
    Patron p;
    p.name = name;
    p.pointCount = static_cast<std::int16_t>(x.size());
    p.x = std::move(x);
    p.y = std::move(y);
    p.action = action;
    return p;
}

class PatronList : public ::testing::Test {
protected:
    PatronList() {
        pic.setGeometry(twipsRect(0, 0, 1024, 768));
        list.resize(326, 191);
        pic.setForeColor(QColor(0, 255, 0));
    }
    void put(int slot, const Patron& p) {
        slotAt(table, slot) = p;
        if (p.isStored()) {
            ++table.PatronCount;
        }
    }
    QImage thumbnail(int item) const { return list.ImLst_Vig()[static_cast<std::size_t>(item - 1)].toImage(); }
    static bool lit(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) != 0; }

    PatronTable table;
    PictureBox pic;
    PatronListView list;
};

TEST_F(PatronList, ThumbnailFillSkipsEmptiedSlotsAndKeepsImagesInStep) {
    put(0, patron("A", {0, 64}, {0, 48}, "T:a"));
    put(1, patron("-", {}, {}));
    put(2, patron("C", {0, 64}, {48, 0}, "T:c"));
    FillThumbnailList(table, list, pic);
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemText(2), QStringLiteral("C"));
    EXPECT_EQ(list.subItem(2, 1), QStringLiteral("2"));
    EXPECT_EQ(list.subItem(2, 2), QStringLiteral("T:c"));
    EXPECT_EQ(list.slotOf(2), 2);
    ASSERT_EQ(list.ImLst_Vig().size(), 2U);
    // A runs from the top-left to the bottom-right, its last point 3 pixels wide.
    const QImage a = thumbnail(1);
    EXPECT_TRUE(lit(a, 0, 0));
    EXPECT_FALSE(lit(a, 1, 1));
    EXPECT_TRUE(lit(a, 63, 47));
    EXPECT_TRUE(lit(a, 65, 49));
    // C runs the other way: image 2 belongs to item 2.
    EXPECT_TRUE(lit(thumbnail(2), 0, 48));
    EXPECT_FALSE(lit(thumbnail(2), 0, 0));
    EXPECT_FALSE(lit(pic.image(), 0, 0)) << "PicIco is left cleared";
    EXPECT_EQ(list.view(), ListViewMode::LargeIcons);
}

TEST_F(PatronList, FlatPatronIsDrawnWithTheFlatAxisDivisor) {
    // y extent below 10: maxY becomes 1, so y runs (y - minY) * 48 / (1 - minY) = 0 here.
    put(0, patron("PLAT", {0, 32, 64}, {20, 22, 20}));
    FillThumbnailList(table, list, pic);
    const QImage img = thumbnail(1);
    EXPECT_TRUE(lit(img, 0, 0));
    // (22 - 20) * 48 / (1 - 20) is about -5: the middle dot falls outside the picture.
    for (int y = 0; y < img.height(); ++y) {
        EXPECT_FALSE(lit(img, 32, y)) << y;
    }
}

TEST_F(PatronList, IconFillListsEveryStoredPatronEvenAfterDeletions) {
    put(0, patron("-", {}, {}));
    put(1, patron("B", {1, 2}, {1, 2}));
    put(2, patron("C", {1, 2}, {1, 2}));
    const QPixmap on(32, 32);
    const QPixmap small(16, 16);
    FillIconList(table, list, on, small);
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemText(1), QStringLiteral("B"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("C"));
    EXPECT_EQ(list.arrange(), ListArrangement::Top);
}

TEST_F(PatronList, PickedPatronIsDrawnAtItsOwnScale) {
    struct Case {
        Patron p;
        int count;
        QPoint lit;
    };
    const Case cases[] = {
        {patron("X", {0, 64}, {0, 48}), 2, {68, 51}},
        // All points on one spot: drawn at the origin, no division by zero.
        {patron("X", {30, 30, 30}, {20, 20, 20}), 3, {0, 0}},
    };
    for (const Case& c : cases) {
        table = PatronTable{};
        put(0, c.p);
        FillIconList(table, list, QPixmap(32, 32), QPixmap(16, 16));
        list.selectItem(1);
        pic.setDrawWidth(1);
        EXPECT_EQ(ShowPatronThumbnail(table, list, pic), c.count);
        if (c.lit.x() < pic.width()) {
            EXPECT_TRUE(lit(pic.image(), c.lit.x(), c.lit.y()));
        }
    }
    list.clearSelection();
    EXPECT_EQ(ShowPatronThumbnail(table, list, pic), 0);
}

// The samples of one name stand together, numbered, in both fills; the items still answer the
// name, and the last sample of it gives the action.
TEST_F(PatronList, SamplesOfOneNameStandTogetherAndLookUpTakesTheLast) {
    put(0, patron("A", {1, 2}, {1, 2}, "T:un"));
    put(1, patron("B", {1, 2}, {1, 2}, "T:b"));
    put(2, patron("A", {1, 2}, {1, 2}, "T:deux"));
    for (const bool thumbnails : {false, true}) {
        SCOPED_TRACE(thumbnails ? "thumbnails" : "icons");
        if (thumbnails) {
            FillThumbnailList(table, list, pic);
            EXPECT_EQ(list.ImLst_Vig().size(), 3U);
        } else {
            FillIconList(table, list, QPixmap(32, 32), QPixmap(16, 16));
        }
        ASSERT_EQ(list.itemCount(), 3);
        const std::vector<std::pair<int, QString>> shown = {{0, "A (1/2)"}, {2, "A (2/2)"}, {1, "B"}};
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(list.slotOf(i), shown[static_cast<std::size_t>(i - 1)].first);
            EXPECT_EQ(list.subItem(i, 0), shown[static_cast<std::size_t>(i - 1)].second);
        }
        EXPECT_EQ(list.itemText(2), QStringLiteral("A"));
        EXPECT_EQ(LookUpAction(list, "A"), "T:deux");
        EXPECT_EQ(list.selectedIndex(), 2);
        EXPECT_EQ(LookUpAction(list, "inconnu"), "");
    }
}

TEST_F(PatronList, ActionsGoBackToTheSlotEachItemStandsFor) {
    put(0, patron("-", {}, {}));
    put(1, patron("B", {1, 2}, {1, 2}, "T:old"));
    FillThumbnailList(table, list, pic);
    list.setSubItem(1, 2, QString());
    CopyListActions(list, table);
    EXPECT_EQ(slotAt(table, 1).action, "") << "a cleared action reaches the table";
}

TEST_F(PatronList, ScrollRequestsWaitForTheEventLoop) {
    for (int i = 0; i < 40; ++i) {
        put(i, patron("P" + std::to_string(i), {1, 2}, {1, 2}));
    }
    FillIconList(table, list, QPixmap(32, 32), QPixmap(16, 16));
    list.setView(ListViewMode::Details);
    list.show();
    QCoreApplication::processEvents();
    list.ListViewScroll(0, 10);
    EXPECT_EQ(list.scrollOffset().y(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.scrollOffset().y(), 10);
}

TEST_F(PatronList, EnterAndDoubleClickOpenTheActionsWindow) {
    put(0, patron("A", {1, 2}, {1, 2}));
    FillIconList(table, list, QPixmap(32, 32), QPixmap(16, 16));
    list.show();
    QSignalSpy open(&list, &PatronListView::openRequested);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(list.activeView(), &enter);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(list.activeView(), &other);
    EXPECT_EQ(open.count(), 1);
    QCoreApplication::processEvents();
    const QRect r = list.activeView()->visualRect(list.activeView()->model()->index(0, 0));
    // A double-click as the system delivers it: a click, then the double-click event.
    QTest::mouseClick(list.activeView()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list.activeView()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(open.count(), 2);
}

} // namespace
} // namespace qs::ui

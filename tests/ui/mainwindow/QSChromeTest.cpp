#include "QsFixture.h"

#include "core/effects/HelpText.h"
#include "ui/effects/HelpScroller.h"
#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/Twips.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QIcon>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace qs::test {
namespace {

class Chrome : public QsFixture {
protected:
    void click(int index) {
        QWidget* b = label("Bouton_" + std::to_string(index));
        mouseButton(b, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
        mouseButton(b, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton);
    }
    // A window started on that many patrons, in the display of that bar button.
    void startInDisplay(int patrons, int displayButton) {
        writeFile(manyPatrons(patrons));
        start();
        click(displayButton);
    }
    // Moves over a thumb without a button (the grab point), then drags it by dx, dy pixels.
    void dragThumb(ui::PictureBox* thumb, int dx, int dy) {
        mouseMove(thumb, {5, 5}, Qt::NoButton);
        mouseMove(thumb, {5.0 + dx, 5.0 + dy}, Qt::LeftButton);
    }
};

TEST_F(Chrome, DisplayButtonsSwitchTheListAndTheThumbs) {
    struct Case {
        int button;
        ui::ListViewMode mode;
        bool largeIconView;
        bool scrollX;
        QSize icon;
    };
    const Case cases[] = {
        {1, ui::ListViewMode::LargeIcons, false, true, {32, 32}},
        {2, ui::ListViewMode::List, false, true, {16, 16}},
        {3, ui::ListViewMode::Details, false, false, {16, 16}},
        {0, ui::ListViewMode::LargeIcons, true, true, {68, 51}},
    };
    writeFile(manyPatrons(3));
    start();
    LV()->selectItem(2);
    LV()->itemClicked(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(LV()->view(), c.mode);
        EXPECT_EQ(w->LargeIconView(), c.largeIconView);
        EXPECT_EQ(box("ScrollX")->isVisibleTo(w.get()), c.scrollX);
        EXPECT_EQ(box("ScrollY")->isVisibleTo(w.get()), !c.scrollX);
        EXPECT_EQ(LV()->itemCount(), 3);
        EXPECT_EQ(LV()->selectedIndex(), 2) << "the picked patron is selected again";
        const auto icon = LV()->activeView()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(icon.availableSizes().value(0), c.icon);
    }
}

TEST_F(Chrome, PickingAPatronDrawsItAndCountsItsPoints) {
    writeFile(tableOf({patronFrom("DOUZE", polyline({{0, 0}, {110, 50}})), patronFrom("L", lStroke())}));
    start();
    QCoreApplication::processEvents();
    const QRect r = LV()->activeView()->visualRect(LV()->activeView()->model()->index(0, 0));
    QTest::mouseClick(LV()->activeView()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->PickedItemIndex(), 1);
    EXPECT_EQ(label("lblRes")->text(), QStringLiteral("12 Points."));
    EXPECT_EQ(pixel(*box("PicIco"), 0, 0), 0x00FF00U) << "the first point sits at the origin";
}

TEST_F(Chrome, ThumbsScrollTheListOnlyAboveTheirThresholds) {
    struct Case {
        int patrons;
        int displayButton;
        bool vertical;
        bool scrolls;
    };
    const Case cases[] = {
        {6, 0, false, false}, {7, 0, false, true},  {7, 2, false, false},
        {13, 2, false, true}, {13, 3, true, false}, {14, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patrons << " patrons, button " << c.displayButton);
        startInDisplay(c.patrons, c.displayButton);
        QSignalSpy posted(LV(), &ui::PatronListView::scrollPosted);
        dragThumb(c.vertical ? box("ScrollY") : box("ScrollX"), c.vertical ? 0 : 4, c.vertical ? 4 : 0);
        if (c.scrolls) {
            ASSERT_EQ(posted.count(), 1);
            EXPECT_EQ(posted[0][0].toInt(), c.vertical ? 0 : c.patrons);
            EXPECT_EQ(posted[0][1].toInt(), c.vertical ? c.patrons : 0);
        } else {
            EXPECT_EQ(posted.count(), 0);
        }
    }
}

TEST_F(Chrome, ScrollXStopsAtItsClampAndSpringsBack) {
    writeFile(manyPatrons(8));
    start();
    QSignalSpy posted(LV(), &ui::PatronListView::scrollPosted);
    mouseMove(box("ScrollX"), {5, 5}, Qt::NoButton);
    for (int i = 0; i < 12; ++i) {
        mouseMove(box("ScrollX"), {25, 5}, Qt::LeftButton);
    }
    EXPECT_EQ(box("ScrollX")->x(), ui::twips(4759));
    EXPECT_EQ(posted.count(), 12) << "the list keeps scrolling while the thumb is stopped";
    mouseButton(box("ScrollX"), QEvent::MouseButtonRelease, {25, 5}, Qt::LeftButton);
    EXPECT_EQ(box("ScrollX")->x(), ui::twips(2405));
}

// ScrollY's clamp puts the thumb past its bounds, not on them.
TEST_F(Chrome, ScrollYStopsBeyondItsBoundsAndSpringsBack) {
    start();
    click(3);
    ui::PictureBox* thumb = box("ScrollY");
    mouseMove(thumb, {5, 5}, Qt::NoButton);
    mouseMove(thumb, {5, -200}, Qt::LeftButton);
    EXPECT_EQ(thumb->y(), ui::twips(260));
    mouseMove(thumb, {5, 400}, Qt::LeftButton);
    EXPECT_EQ(thumb->y(), ui::twips(3209));
    mouseButton(thumb, QEvent::MouseButtonRelease, {5, 400}, Qt::LeftButton);
    EXPECT_EQ(thumb->y(), ui::twips(1860));
}

// The other displays each scroll from their own count, by their own step.
TEST_F(Chrome, DraggingOverTheListScrollsFromEachDisplaysCount) {
    struct Case {
        int button;
        int patrons;
        int dx; // the first move's step; 0, 0: no scrolling
        int dy;
    };
    const Case cases[] = {
        {1, 11, 0, 0}, {1, 12, 10, 0}, {2, 11, 0, 0}, {2, 12, 1, 0}, {3, 12, 0, 0}, {3, 13, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patrons << " patrons, button " << c.button);
        startInDisplay(c.patrons, c.button);
        QSignalSpy posted(LV(), &ui::PatronListView::scrollPosted);
        QWidget* vp = LV()->activeView()->viewport();
        mouseMove(vp, {50, 40}, Qt::LeftButton);
        mouseMove(vp, {40, 30}, Qt::LeftButton);
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(posted.count(), 0);
            continue;
        }
        ASSERT_EQ(posted.count(), 2);
        EXPECT_EQ(posted[0][0].toInt(), c.dx);
        EXPECT_EQ(posted[0][1].toInt(), c.dy);
        EXPECT_EQ(posted[1][0].toInt(), -c.dx) << "the second move goes back";
        EXPECT_EQ(posted[1][1].toInt(), -c.dy);
    }
}

TEST_F(Chrome, DraggingOverTheListScrollsFromFivePatrons) {
    for (int n : {4, 5}) {
        SCOPED_TRACE(n);
        writeFile(manyPatrons(n));
        start();
        QSignalSpy posted(LV(), &ui::PatronListView::scrollPosted);
        QWidget* vp = LV()->activeView()->viewport();
        mouseMove(vp, {50, 40}, Qt::LeftButton);
        mouseMove(vp, {40, 40}, Qt::LeftButton);
        EXPECT_EQ(posted.count(), n == 5 ? 2 : 0);
        if (n == 5) {
            EXPECT_EQ(posted[0][0].toInt(), 10);
            EXPECT_EQ(posted[1][0].toInt(), -10);
        }
        w->report("x");
        mouseMove(vp, {40, 40}, Qt::NoButton);
        EXPECT_EQ(w->statusText(), QString()) << "a plain move only empties the status line";
    }
}

TEST_F(Chrome, ButtonFeedbackShowsAndClears) {
    start();
    mouseMove(label("Bouton_1"), {3, 3}, Qt::NoButton);
    EXPECT_TRUE(outline("Shape3_1")->fillOpaque());
    EXPECT_EQ(w->statusText(), QStringLiteral("Affichage: Petites Icônes."));
    mouseMove(label("Bouton_7"), {3, 3}, Qt::NoButton);
    EXPECT_EQ(label("Bouton_7")->foreColor(), QColor(Qt::black));
    EXPECT_EQ(w->statusText(), QStringLiteral("A propos ... "));
    mouseMove(box("PicRes"), {2, 2}, Qt::NoButton);
    EXPECT_FALSE(outline("Shape3_1")->fillOpaque());
    EXPECT_EQ(label("Bouton_7")->foreColor(), QColor(0, 255, 0));
    mouseMove(label("Bouton_5"), {3, 3}, Qt::NoButton);
    mouseMove(w.get(), {150, 290}, Qt::NoButton);
    EXPECT_FALSE(outline("Shape3_5")->fillOpaque());
    EXPECT_EQ(w->statusText(), QString());
}

// Every caption, the list's column headings and each help line fit their control's width at their
// size, in the face the window really gets (Debian's OCR-A is wider than the face the layout was
// drawn for).
TEST_F(Chrome, EveryTextFitsItsControlsWidth) {
    start();
    const std::pair<const char*, const char*> captions[] = {
        {"lblcaption", "QUILL-STORM"}, {"lblpatron", "Patron(s)"}, {"Bouton_6", "A"}, {"Bouton_7", "?"},
        {"lblRes", "501 Points."},     {"lblNmodel", "100"},
    };
    for (const auto& [name, text] : captions) {
        SCOPED_TRACE(name);
        ui::Label* l = label(name);
        EXPECT_LE(QFontMetricsF(l->font()).horizontalAdvance(QString::fromUtf8(text)), l->contentsRect().width());
    }
    // The wrapped command captions: each word within the width.
    for (const char* name : {"lblCom_0", "lblCom_2"}) {
        ui::Label* l = label(name);
        for (const QString& word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            EXPECT_LE(QFontMetricsF(l->font()).horizontalAdvance(word), l->width()) << word.toStdString();
        }
    }
    click(3);
    auto* details = qobject_cast<QTreeView*>(LV()->activeView());
    ASSERT_NE(details, nullptr);
    const int margin = 2 * details->header()->style()->pixelMetric(QStyle::PM_HeaderMargin);
    for (int column = 0; column < 3; ++column) {
        const QString heading = details->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(QFontMetricsF(details->header()->font()).horizontalAdvance(heading),
                  details->header()->sectionSize(column) - margin)
            << heading.toStdString();
    }
    // The help lines roll in a strip one pixel in from the panel's left edge. Only the rules of
    // colons are narrowed beyond the panel's own face.
    const QFont panel = box("Pictxt")->textFont();
    const int strip = box("Pictxt")->width() - 1;
    for (const std::string& line : SplitAtLineBreaks(HelpText())) {
        const QString shown = QString::fromStdString(TrimBlanks(line));
        const QFont font = ui::HelpLineFont(panel, shown, strip);
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(shown), strip) << line;
        EXPECT_EQ(font == panel, !shown.startsWith(QStringLiteral(":::"))) << line;
    }
}

// No status message is cut: it wraps inside the part of the line the window shows and shrinks
// where it must; one too long even for that shows whole on hover.
TEST_F(Chrome, StatusMessagesAreNeverCut) {
    start();
    ui::Label* info = label("lblinfo");
    const QRect shown = QRect(info->pos(), info->size()) & w->rect();
    const std::string longPath = "Impossible d'ouvrir /" + std::string(300, 'x') + ".txt";
    struct Case {
        std::string text;
        bool whole;
    };
    const Case cases[] = {
        {"Recliquez sur 'Aides' ou sur le texte pour basculer le défilement.", true},
        {"Choisissez d'abord dans la liste le patron à supprimer.", true},
        {"Nombre total de patrons enregistrés.\r\n(Double Clic pour enregistrement sur fichier)", true},
        {longPath, false},
        // A failed action comes after the line of its recognised patron.
        {"Patron RECTANGLE_LONG retrouvé!\r\nVerrouillage impossible : systemd-logind est injoignable.", true},
        {"Patron RECTANGLE_LONG retrouvé!\r\nTexte arrêté : il ne se tape pas dans une fenêtre de Quillstorm.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w->report(c.text, ui::StatusKind::Help);
        const ui::Label::Fit fit = info->fit();
        EXPECT_EQ(fit.whole, c.whole);
        EXPECT_GE(QFontInfo(fit.font).pixelSize(), 7);
        if (c.whole) {
            const QRect needed =
                QFontMetrics(fit.font).boundingRect(QRect(0, 0, shown.width(), 1000), Qt::TextWordWrap, info->text());
            EXPECT_LE(needed.height(), shown.height());
            EXPECT_LE(needed.width(), shown.width());
        } else {
            QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), info->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(info, &hover);
            EXPECT_EQ(QToolTip::text(), QString::fromStdString(c.text));
        }
    }
}

TEST_F(Chrome, HelpAndAboutPanelsExcludeEachOther) {
    start();
    click(6);
    EXPECT_TRUE(w->HelpShown());
    EXPECT_TRUE(box("Pictxt")->isVisibleTo(w.get()));
    EXPECT_FALSE(box("PicSplash_0")->isVisibleTo(w.get()));
    click(7);
    EXPECT_FALSE(w->AboutShown()) << "About ignores its click while the help is on";
    click(6);
    EXPECT_FALSE(box("Pictxt")->isVisibleTo(w.get()));
    click(7);
    EXPECT_TRUE(w->AboutShown());
    EXPECT_TRUE(box("PicSplash_0")->isVisibleTo(w.get()));
    click(6);
    EXPECT_FALSE(w->HelpShown());
    click(7);
    EXPECT_FALSE(box("Pictxt")->isVisibleTo(w.get()));
}

// The tray icon answers only while the window is hidden: a right click anywhere on the shown
// window (its list and status line included) opens the tray menu there, "Réglages..." with it.
TEST_F(Chrome, ARightClickOnTheWindowOpensTheTrayMenu) {
    start();
    w->show();
    for (QWidget* target :
         {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(label("lblinfo")), static_cast<QWidget*>(LV())}) {
        seamLog.clear();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &menu);
        const QPoint at = target->mapToGlobal(QPoint(5, 5));
        EXPECT_EQ(seamLog, "menu:popup " + std::to_string(at.x()) + "," + std::to_string(at.y()))
            << target->objectName().toStdString();
    }
}

TEST_F(Chrome, HideButtonFadesOutAndExitButtonUnloads) {
    start();
    w->show();
    click(5);
    EXPECT_EQ(seamLog, "blend:500");
    EXPECT_FALSE(ended);
    seamLog.clear();
    click(4);
    EXPECT_EQ(seamLog.substr(0, 19), "actions:close|hide|");
    EXPECT_TRUE(ended);
}

TEST_F(Chrome, DraggingByALabelMovesTheWindowWithTheLeftButtonOnly) {
    start();
    w->move(100, 100);
    mouseButton(label("lblRes"), QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    mouseMove(label("lblRes"), {30, 15}, Qt::RightButton);
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    mouseMove(label("lblRes"), {30, 15}, Qt::LeftButton);
    EXPECT_EQ(w->pos(), QPoint(120, 110));
}

} // namespace
} // namespace qs::test

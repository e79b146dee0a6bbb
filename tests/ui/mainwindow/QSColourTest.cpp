#include "QsFixture.h"

#include "ui/library/PatronListView.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QWidget>

namespace qs::test {
namespace {

using Colouring = QsFixture;

// Every kind of control takes the accent colour in its own way; the splash strips take it as
// their background; the bars are filled with a ramp ending in it.
TEST_F(Colouring, ColoriserReachesEveryKindOfControl) {
    ui::QS& qs = start();
    std::int32_t red = 255;
    qs.setThemeColour(red);
    qs.coloriser(red);
    const QColor expected(255, 0, 0);

    for (const char* name : {"lblinfo", "lblRes", "lblNmodel", "lblpatron", "lblcaption", "lblCom_0", "lblCom_2",
                             "Bouton_6", "Bouton_7"}) {
        auto* label = qs.findChild<ui::Label*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->foreColor(), expected) << name;
    }
    for (const char* name : {"Shape_0", "Shape_2", "Shape3_0", "Shape3_5", "Contour"}) {
        auto* outline = qs.findChild<ui::Outline*>(QString::fromLatin1(name));
        ASSERT_NE(outline, nullptr) << name;
        EXPECT_EQ(outline->borderColor(), expected) << name;
    }
    for (const char* name : {"Line1_0", "Line1_4"}) {
        auto* line = qs.findChild<ui::Line*>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr) << name;
        EXPECT_EQ(line->borderColor(), expected) << name;
    }
    for (const char* name : {"PicSplash_0", "PicSplash_1"}) {
        auto* strip = qs.findChild<ui::PictureBox*>(QString::fromLatin1(name));
        ASSERT_NE(strip, nullptr) << name;
        EXPECT_EQ(strip->backColor(), expected) << name;
    }
    EXPECT_EQ(box("PicIco")->foreColor(), expected);
    EXPECT_EQ(box("Pictxt")->foreColor(), expected);
    EXPECT_EQ(qs.findChild<ui::PatronListView*>(QStringLiteral("LV"))->foreColor(), expected);

    // The bars: black at the top, the full accent at the bottom.
    for (ui::PictureBox* bar : {box("Pictitre"), box("PicRes")}) {
        EXPECT_EQ(QColor(pixel(*bar, 5, 0)), QColor(Qt::black)) << bar->objectName().toStdString();
        EXPECT_EQ(QColor(pixel(*bar, 5, bar->height() - 1)), expected) << bar->objectName().toStdString();
    }
}

// Hover help is drawn in the accent colour of the moment, also after a colour change and after a
// result in the fixed green.
TEST_F(Colouring, HoverHelpTakesTheAccentOfTheMoment) {
    writeFile(tableOf({patronFrom("L", lStroke())}));
    ui::QS& qs = start();
    std::int32_t red = 255;
    qs.setThemeColour(red);
    qs.coloriser(red);
    hook.feedStroke(lStroke());
    ASSERT_TRUE(qs.statusText().startsWith(QStringLiteral("Patron L retrouvé!")));
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(0, 255, 0)) << "a result keeps its own green";
    struct Hover {
        const char* control;
        const char* text;
    };
    for (const Hover& h :
         {Hover{"Bouton_1", "Affichage: Petites Icônes."}, Hover{"lblCom_2", "Enregistrer le dernier dessin réalisé."},
          Hover{"lblpatron", "Nombre total de patrons enregistrés."}}) {
        SCOPED_TRACE(h.control);
        clock.advance(1000);
        hook.feedStroke(lStroke());
        ASSERT_EQ(label("lblinfo")->foreColor(), QColor(0, 255, 0));
        mouseMove(label(h.control), {3, 3}, Qt::NoButton);
        EXPECT_TRUE(qs.statusText().startsWith(QString::fromUtf8(h.text)));
        EXPECT_EQ(label("lblinfo")->foreColor(), QColor(255, 0, 0));
    }
    qs.setStatusText(QStringLiteral("Fermer Actions."), ui::StatusKind::Help);
    EXPECT_EQ(label("lblinfo")->foreColor(), QColor(255, 0, 0));
}

// The buttons' hover fill is the accent of the moment, also before any press in it.
TEST_F(Colouring, AButtonsHoverFillTakesTheAccentOfTheMoment) {
    ui::QS& qs = start();
    for (const std::int32_t colour : {255, 16711680}) {
        qs.setThemeColour(colour);
        qs.coloriser(colour);
        for (const char* button : {"Bouton_5", "Bouton_0"}) {
            mouseMove(label(button), {3, 3}, Qt::NoButton);
            const std::string shape = std::string("Shape3_") + std::string(button).substr(7);
            EXPECT_TRUE(outline(shape)->fillOpaque()) << button;
            EXPECT_EQ(outline(shape)->fillColor(), ui::packedColour(colour)) << button;
        }
    }
}

TEST_F(Colouring, WhiteDoesNotTurnTheAccentBlack) {
    ui::QS& qs = start();
    std::int32_t white = 16777215;
    qs.setThemeColour(white);
    qs.coloriser(white);
    EXPECT_EQ(white, 16777215);
    EXPECT_EQ(qs.themeColour(), 16777215);
    EXPECT_EQ(qs.findChild<ui::Label*>(QStringLiteral("lblinfo"))->foreColor(), QColor(Qt::white));
}

} // namespace
} // namespace qs::test

#include "ui/options/OptionsWindow.h"

#include "platform/WindowClassPicker.h"
#include "support/PixelCount.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qs::ui {
namespace {

// Answers each pick with the next scripted class ("" = cancelled, unless nameless).
class ScriptedPicker final : public WindowClassPicker {
public:
    void pickWindowClass(std::function<void(const WindowPick&)> done) override { pending.push_back(std::move(done)); }
    void answer(const std::string& windowClass, bool nameless = false) {
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done({windowClass, nameless});
    }
    std::vector<std::function<void(const WindowPick&)>> pending;
};

class OptionsWindowTest : public ::testing::Test {
protected:
    OptionsWindowTest() { window.open(start, 255, QString()); }

    template <typename T> T* find(const char* name) {
        T* w = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    Options lastAnnounced() const { return qvariant_cast<Options>(spy.constLast().constFirst()); }

    static inline const Options start = [] {
        Options o;
        o.excludedClasses = {QStringLiteral("Gimp"), QStringLiteral("VirtualBox Machine")};
        o.holdMs = 450;
        // No control shows it: every change must carry it on.
        o.kernelCaptureAsked = true;
        return o;
    }();
    ScriptedPicker picker;
    OptionsWindow window{picker};
    QSignalSpy spy{&window, &OptionsWindow::optionsChanged};
};

TEST_F(OptionsWindowTest, ShowsTheOptionsItIsOpenedWith) {
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(find<QRadioButton>("optBouton_3")->isChecked());
    QListWidget* list = find<QListWidget>("lstExclues");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("VirtualBox Machine"));
    EXPECT_EQ(find<QSpinBox>("txtMaintenirMs")->value(), 450);
    EXPECT_FALSE(find<QSpinBox>("txtMaintenirMs")->isEnabled()) << "hold to drag is off";
    EXPECT_EQ(window.options(), start);
    EXPECT_EQ(spy.count(), 0) << "opening announces nothing";
}

TEST_F(OptionsWindowTest, EveryChangeIsAnnouncedAtOnce) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<void(Options&)> expect;
    } cases[] = {
        {"middle button", [this] { find<QRadioButton>("optBouton_2")->click(); },
         [](Options& o) { o.gestureButton = 2; }},
        {"side button 9", [this] { find<QRadioButton>("optBouton_9")->click(); },
         [](Options& o) { o.gestureButton = 9; }},
        {"fullscreen", [this] { find<QCheckBox>("chkPleinEcran")->click(); },
         [](Options& o) { o.fullscreenPassThrough = true; }},
        {"hold", [this] { find<QCheckBox>("chkMaintenir")->click(); }, [](Options& o) { o.holdToDrag = true; }},
        {"hold time", [this] { find<QSpinBox>("txtMaintenirMs")->setValue(1200); },
         [](Options& o) { o.holdMs = 1200; }},
        {"trail", [this] { find<QCheckBox>("chkTrace")->click(); }, [](Options& o) { o.trail = true; }},
        {"feedback", [this] { find<QCheckBox>("chkMessage")->click(); }, [](Options& o) { o.feedback = true; }},
        {"kernel capture", [this] { find<QCheckBox>("chkNoyau")->click(); },
         [](Options& o) { o.kernelCapture = true; }},
    };
    for (const auto& c : cases) {
        window.open(start, 255, QString());
        spy.clear();
        c.act();
        Options expected = start;
        c.expect(expected);
        ASSERT_EQ(spy.count(), 1) << c.what;
        EXPECT_EQ(lastAnnounced(), expected) << c.what;
        EXPECT_EQ(window.options(), expected) << c.what;
    }
    window.open(start, 255, QString());
    find<QCheckBox>("chkMaintenir")->click();
    EXPECT_TRUE(find<QSpinBox>("txtMaintenirMs")->isEnabled());
}

// A typed hold time applies when the typing ends, set to the nearest end of the range when it lies
// outside; the field then shows the value that applies, the one announced and saved.
TEST_F(OptionsWindowTest, ATypedHoldTimeOutsideTheRangeIsClampedAndShown) {
    const struct {
        const char* typed;
        int applies;
    } rows[] = {{"2500", 2000}, {"50", 100}, {"99999", 2000}, {"1234", 1234}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Options on = start;
        on.holdToDrag = true;
        window.open(on, 255, QString());
        spy.clear();
        auto* field = find<QSpinBox>("txtMaintenirMs");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(row.typed));
        EXPECT_EQ(spy.count(), 0) << "announced before the typing ended";
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->value(), row.applies);
        EXPECT_EQ(field->text(), QString::number(row.applies) + QStringLiteral(" ms"));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(lastAnnounced().holdMs, row.applies);
    }
}

// Beside the main window, inside the work area, never over the main window while there is room.
TEST(PlaceBesideTest, NextToTheMainWindowInsideTheWorkArea) {
    const QSize size(500, 384);
    const QRect area(0, 0, 1280, 1000);
    const struct {
        const char* where;
        QRect main;
        QRect placed;
    } rows[] = {
        {"room on the right", {300, 300, 333, 300}, {641, 257, 500, 384}},
        {"at the right edge: left", {900, 300, 333, 300}, {392, 257, 500, 384}},
        {"near the top: slid down", {900, 0, 333, 200}, {392, 0, 500, 384}},
        {"too wide for either side: below", {100, 100, 1100, 300}, {399, 408, 500, 384}},
        {"nowhere whole: the roomiest side, inside", {0, 0, 1200, 950}, {780, 282, 500, 384}},
        {"a second monitor's work area", {1500, 200, 333, 300}, {1841, 157, 500, 384}},
    };
    for (const auto& row : rows) {
        const QRect work =
            QString::fromLatin1(row.where).contains(QLatin1String("second")) ? QRect(1280, 0, 1920, 1080) : area;
        const QRect placed = PlaceBeside(row.main, size, work);
        EXPECT_EQ(placed, row.placed) << row.where;
        EXPECT_TRUE(work.contains(placed)) << row.where;
    }
}

// Opened again in another accent (here red after green): the headings and choices are drawn in
// it, the footer black on its bar as the title is (the accent does not read on its own
// gradient), the hold field's cursor red, never white.
TEST_F(OptionsWindowTest, TheColoursFollowTheAccentAndTheFooterReads) {
    Options on = start;
    on.holdToDrag = true;
    window.open(on, 65280, QString());
    window.hide();
    window.open(on, 255, QString());
    QCoreApplication::processEvents();
    const QImage shown = window.grab().toImage();
    for (const char* label : {"lblBouton", "lblExclues", "lblPleinEcran", "lblMaintenir", "lblChoisir", "lblRetirer"}) {
        Label* l = find<Label>(label);
        EXPECT_EQ(l->foreColor(), QColor(255, 0, 0)) << label;
        // What the label is drawn in, not only the colour it was told.
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << label;
    }
    EXPECT_EQ(find<Label>("lblinfo")->foreColor(), QColor(Qt::black));
    EXPECT_EQ(test::pixelsWhere(shown, [](const QColor& c) { return c.green() > 200 && c.red() < 50; }), 0)
        << "green left from the accent before";
    window.activateWindow();
    auto* field = find<QSpinBox>("txtMaintenirMs");
    field->setFocus();
    const test::FieldLooks seen = test::watchField(*field, QColor(255, 0, 0));
    EXPECT_EQ(seen.white, 0) << "a white cursor";
    EXPECT_GT(seen.colour, 0);
}

TEST_F(OptionsWindowTest, APickedWindowJoinsTheListOnceAndARemovedOneLeavesIt) {
    auto* pick = find<QWidget>("lblChoisir");
    const auto click = [](QWidget* w) { QMetaObject::invokeMethod(w, "clicked"); };
    const struct {
        std::string answer;
        bool added;
        const char* said;
        bool nameless = false;
    } cases[] = {
        {"Krita", true, "exclue"},
        {"Krita", false, "déjà exclue"},
        {"", false, "Aucune fenêtre choisie."},
        {"", false, "Cette fenêtre n'a pas de nom à exclure", true},
    };
    for (const auto& c : cases) {
        spy.clear();
        click(pick);
        EXPECT_EQ(window.statusText(), OptionsWindow::kPickPrompt);
        ASSERT_EQ(picker.pending.size(), 1U);
        picker.answer(c.answer, c.nameless);
        EXPECT_EQ(spy.count(), c.added ? 1 : 0) << c.said;
        EXPECT_TRUE(window.statusText().contains(QString::fromUtf8(c.said))) << window.statusText().toStdString();
    }
    EXPECT_EQ(window.options().excludedClasses,
              (QStringList{QStringLiteral("Gimp"), QStringLiteral("VirtualBox Machine"), QStringLiteral("Krita")}));

    QListWidget* list = find<QListWidget>("lstExclues");
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    spy.clear();
    click(find<QWidget>("lblRetirer"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastAnnounced().excludedClasses, QStringList{QStringLiteral("VirtualBox Machine")});
    click(find<QWidget>("lblRetirer"));
    EXPECT_EQ(spy.count(), 1) << "nothing selected: nothing removed";
}

// The answer to a pick whose window is gone goes nowhere: not to the deleted window, and not to
// another options window that is picking at the same time.
TEST_F(OptionsWindowTest, AWindowClosedBeforeThePickEndsIsLeftAlone) {
    auto* w = new OptionsWindow(picker);
    w->open(start, 255, QString());
    QMetaObject::invokeMethod(w->findChild<QWidget*>(QStringLiteral("lblChoisir")), "clicked");
    QMetaObject::invokeMethod(find<QWidget>("lblChoisir"), "clicked");
    ASSERT_EQ(picker.pending.size(), 2U);
    delete w;
    picker.answer("Krita");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(window.options().excludedClasses, start.excludedClasses);
    EXPECT_EQ(window.statusText(), OptionsWindow::kPickPrompt);
    picker.answer("Krita");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastAnnounced().excludedClasses.count(QStringLiteral("Krita")), 1);
}

TEST_F(OptionsWindowTest, BarsAreGradientsOfTheAccentColour) {
    const struct {
        std::int32_t theme;
        QColor bottom;
    } cases[] = {{255, QColor(255, 0, 0)}, {65280, QColor(0, 255, 0)}};
    for (const auto& c : cases) {
        window.open(start, c.theme, QString());
        for (const char* name : {"Pictitre", "PicRes"}) {
            const QImage image = find<PictureBox>(name)->image();
            EXPECT_EQ(QColor(image.pixel(5, 0)), QColor(Qt::black)) << name;
            EXPECT_EQ(QColor(image.pixel(5, image.height() - 1)), c.bottom) << name;
        }
    }
}

} // namespace
} // namespace qs::ui

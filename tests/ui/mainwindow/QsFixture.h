#pragma once

#include "FakeQsParts.h"
#include "platform/fake/ScriptedHookLibrary.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "ui/library/PatronSlots.h"
#include "ui/mainwindow/QS.h"

#include <QEvent>
#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qs::ui {
class Label;
class Outline;
class PatronListView;
} // namespace qs::ui

namespace qs::test {

// A stroke of screen points along a polyline, one point every `step` pixels.
std::vector<HookPoint> polyline(const std::vector<HookPoint>& corners, int step = 10);
// The "L" used throughout: down then right.
std::vector<HookPoint> lStroke();
// A stroke that looks nothing like the L: a right-to-left zigzag.
std::vector<HookPoint> zigzagStroke();

// A patron made from a stroke the way a save makes it (normalised points).
Patron patronFrom(const std::string& name, const std::vector<HookPoint>& stroke, const std::string& action = {});
// A table holding the patrons in slots 0..n-1.
PatronTable tableOf(const std::vector<Patron>& patrons);
// n patrons with distinct names P1..Pn, each a short line.
PatronTable manyPatrons(int n);

// The main window on the offscreen platform with every outside service faked and the calls to
// its collaborators written to a log ("tray:create Quillstorm|startup:1000|hide|...").
class QsFixture : public ::testing::Test {
protected:
    QsFixture();
    ~QsFixture() override;

    // Writes the patron file the next start reads.
    void writeFile(const PatronTable& table, double posX = 1200, double posY = 900);
    // Builds the window (not loaded yet).
    ui::QS& make();
    // Builds and loads it, then shows it (the start-up leaves it hidden) unless told not to;
    // fails the test when a dialog was asked unexpectedly.
    ui::QS& start(bool showAfterwards = true);
    // Re-reads the patron file from disk.
    PatronTable fileTable();

    // A control of the window by its object name ("lblinfo", "Bouton_6", "TimerInfo"...); throws,
    // which fails the test, when the window has none.
    template <typename T> T* control(const std::string& name) const {
        T* found = w->findChild<T*>(QString::fromStdString(name));
        if (found == nullptr) {
            throw std::logic_error("QS has no control " + name);
        }
        return found;
    }
    ui::PatronListView* LV() const;
    ui::Label* label(const std::string& name) const;
    ui::PictureBox* box(const std::string& name) const;
    ui::Outline* outline(const std::string& name) const;

    void mouseMove(QWidget* w, QPointF pos, Qt::MouseButtons buttons);
    void mouseButton(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button);
    static QRgb pixel(const ui::PictureBox& box, int x, int y);

    ScriptedHookLibrary hook;
    FakeDialogs dialogs;
    FakeClock clock{100000};
    std::filesystem::path dir;
    std::filesystem::path file;
    QString fontFolder;
    bool captureFirst = false;
    // The desktop's answer to which application lies under a point; unset: none.
    std::function<std::string(ScreenPoint, const std::vector<std::string>&)> applicationAmong;
    std::filesystem::path rescueFolder;
    std::string seamLog;
    FakeQsParts parts{seamLog};
    std::vector<std::string> actionsRun;
    bool ended = false;
    std::unique_ptr<ui::QS> w;
};

} // namespace qs::test

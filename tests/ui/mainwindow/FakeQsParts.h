#pragma once

#include "ui/mainwindow/QsSeams.h"

#include <functional>
#include <string>

namespace qs::test {

// A log of calls, entries separated by '|'.
inline void writeEntry(std::string& log, const std::string& entry) {
    if (!log.empty()) {
        log += '|';
    }
    log += entry;
}

class FakeAboutPanel final : public ui::AboutPanel {
public:
    explicit FakeAboutPanel(std::string& log) : m_log(log) {}
    void start() override { writeEntry(m_log, "about:start"); }
    void stop() override { writeEntry(m_log, "about:stop"); }

private:
    std::string& m_log;
};

// Every collaborator of the main window at once. Each call is written to the log
// ("tray:create Quillstorm|startup:1000|hide|..."); fades show or hide the window at once, and
// the help panel's loop ends as soon as it starts.
class FakeQsParts final : public ui::TrayIcon,
                          public ui::TrayMenu,
                          public ui::WindowFades,
                          public ui::HelpPanel,
                          public ui::ActionsWindow {
public:
    explicit FakeQsParts(std::string& log) : m_log(log), m_about(log) {}
    ui::QsParts parts() { return {*this, *this, *this, *this, m_about, *this}; }

    bool CreateIcon(QWidget& shown, const QString& tip) override;
    void DeleteIcon() override { write("tray:delete"); }
    void Icon(QWidget& shown) override;

    bool pauseChecked() const override { return paused; }
    void captureResumed() override { write("pause:cleared"); }
    void popup(QPoint screenPos) override;

    void startUp(int durationMs, bool toTray) override;
    void fadeIn(int durationMs) override;
    void fadeOut() override;
    void blendOut(int durationMs) override;

    void start(std::function<void()> whenLoopEnds) override;
    void resetLineIndex() override { write("help:reset"); }
    void click() override { write("help:click"); }
    void stop() override { write("help:stop"); }

    void open() override { write("actions:open"); }
    bool isOpenAndVisible() const override { return actionsVisible; }
    void Unload() override { write("actions:close"); }

    // The main window the fades show and hide.
    QWidget* window = nullptr;
    // What the desktop and the user answer.
    bool trayAvailable = true;
    bool paused = false;
    bool actionsVisible = false;

private:
    void write(const std::string& entry) { writeEntry(m_log, entry); }

    std::string& m_log;
    FakeAboutPanel m_about;
};

} // namespace qs::test

#include "ui/dialogs/ShellDialogWindows.h"

namespace qs::ui {
namespace {

void show(ActionDialogFrame* w, const std::function<std::int32_t()>& accent) {
    if (accent) {
        w->setAccent(accent());
    }
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

ShellDialogWindows::~ShellDialogWindows() {
    delete m_shutdown.data();
    delete m_run.data();
}

void ShellDialogWindows::showShutdown(SessionEnd& end) {
    if (m_shutdown == nullptr) {
        m_shutdown = new ShutdownDialog(end);
    }
    show(m_shutdown, m_accent);
}

void ShellDialogWindows::showRun(Opener open) {
    if (m_run == nullptr) {
        m_run = new RunDialog([open = std::move(open)](const QString& target) {
            return QString::fromStdString(open(target.toStdString()));
        });
    }
    show(m_run, m_accent);
}

} // namespace qs::ui

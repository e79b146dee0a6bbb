#include "ui/dialogs/ShellDialogWindows.h"

namespace qs::ui {
namespace {

void show(QWidget* w) {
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
    show(m_shutdown);
}

void ShellDialogWindows::showRun(Opener open) {
    if (m_run == nullptr) {
        m_run = new RunDialog([open = std::move(open)](const QString& target) {
            return QString::fromStdString(open(target.toStdString()));
        });
    }
    show(m_run);
}

} // namespace qs::ui

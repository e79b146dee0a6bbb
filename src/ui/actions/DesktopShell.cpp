#include "ui/actions/DesktopShell.h"

#include "ui/actions/OpenTarget.h"
#include "ui/actions/PowerControl.h"
#include "ui/actions/RunDialog.h"
#include "ui/actions/ShutdownDialog.h"

#include <QDesktopServices>
#include <QProcess>

namespace qs::ui {
namespace {

void show(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

DesktopShell::DesktopShell(WindowArranger& arranger, QDBusConnection login1Bus, Launchers launchers)
    : m_arranger(arranger), m_launchers(std::move(launchers)), m_power(new PowerControl(std::move(login1Bus))) {
    if (!m_launchers.startProgram) {
        m_launchers.startProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    }
    if (!m_launchers.openUrl) {
        m_launchers.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
}

DesktopShell::~DesktopShell() {
    delete m_shutdown.data();
    delete m_run.data();
    delete m_power;
}

QString DesktopShell::openTarget(const QString& target) {
    const OpenTarget t = ResolveOpenTarget(target);
    switch (t.kind) {
    case OpenTarget::Kind::Program:
        return m_launchers.startProgram(t.program) ? QString()
                                                   : QStringLiteral("Impossible de lancer « %1 ».").arg(t.program);
    case OpenTarget::Kind::Url:
        return m_launchers.openUrl(t.url) ? QString()
                                          : QStringLiteral("Aucun programme ne sait ouvrir « %1 ».").arg(target);
    case OpenTarget::Kind::Nothing:
        break;
    }
    return t.error;
}

bool DesktopShell::open(const std::string& target, std::string* error) {
    const QString problem = openTarget(QString::fromStdString(target));
    if (!problem.isEmpty() && error != nullptr) {
        *error = problem.toStdString();
    }
    return problem.isEmpty();
}

bool DesktopShell::desktop(bool restore, std::string* error) {
    return m_arranger.showDesktop(!restore, error);
}
bool DesktopShell::cascade(std::string* error) {
    return m_arranger.cascade(error);
}
bool DesktopShell::tile(bool horizontal, std::string* error) {
    return m_arranger.tile(horizontal, error);
}

bool DesktopShell::shutdownDialog(std::string*) {
    if (m_shutdown == nullptr) {
        m_shutdown = new ShutdownDialog(*m_power);
    }
    show(m_shutdown);
    return true;
}

bool DesktopShell::runDialog(std::string*) {
    if (m_run == nullptr) {
        m_run = new RunDialog([this](const QString& target) { return openTarget(target); });
    }
    show(m_run);
    return true;
}

} // namespace qs::ui

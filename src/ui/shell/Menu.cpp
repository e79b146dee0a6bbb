#include "ui/shell/Menu.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HookLibrary.h"
#include "ui/common/InstallFont.h"
#include "ui/shell/Cls_Systray.h"
#include "ui/shell/TrayHost.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

namespace qs::ui {

namespace {

void addSeparator(QMenu& menu, const char* name) {
    menu.addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The program is still the active one although the window with the keyboard is gone: the
// focus change that follows is on its way.
bool focusMovePending() {
    const QWindow* focus = QGuiApplication::focusWindow();
    return QGuiApplication::applicationState() == Qt::ApplicationActive && focus != nullptr && !focus->isVisible();
}

} // namespace

Menu::Menu(TrayHost& host, HookLibrary& hook, Dialogs& dialogs, Clock& clock, QObject* parent)
    : QObject(parent), m_host(host), m_hook(hook), m_dialogs(dialogs),
      m_style(QStyleFactory::create(QStringLiteral("Fusion"))), m_menu(std::make_unique<QMenu>()),
      m_focusWait(clock.makeTimer(true, [this] { openWaitingPopup(); })) {
    setObjectName(QStringLiteral("Menu"));
    m_menu->setObjectName(QStringLiteral("mnuMenu"));
    // The same menu on every system: Windows' own style would draw it in the system's menu
    // face, which Wine for one lacks (a serif face stands in).
    m_menu->setStyle(m_style.get());
    m_menu->setFont(MenuFont());
    m_menu->setTitle(QStringLiteral("Menu"));

    m_voir = m_menu->addAction(QStringLiteral("Voir"));
    m_voir->setObjectName(QStringLiteral("mnuVoir"));
    addSeparator(*m_menu, "mnuSep1");
    m_pause = m_menu->addAction(QStringLiteral("Pause"));
    m_pause->setObjectName(QStringLiteral("mnuPause"));
    m_pause->setCheckable(true);
    addSeparator(*m_menu, "mnuSep2");
    m_color = m_menu->addAction(QStringLiteral("Couleurs"));
    m_color->setObjectName(QStringLiteral("mnucolor"));
    addSeparator(*m_menu, "sep3");
    m_reglages = m_menu->addAction(QStringLiteral("Réglages..."));
    m_reglages->setObjectName(QStringLiteral("mnuReglages"));
    addSeparator(*m_menu, "sep4");
    m_exit = m_menu->addAction(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("mnuExit"));

    // Queued so that the menu has closed before a handler opens a dialog or ends the program.
    connect(m_voir, &QAction::triggered, this, &Menu::mnuVoir_Click, Qt::QueuedConnection);
    connect(m_pause, &QAction::triggered, this, &Menu::mnuPause_Click);
    connect(m_color, &QAction::triggered, this, &Menu::mnucolor_Click, Qt::QueuedConnection);
    connect(m_reglages, &QAction::triggered, this, &Menu::optionsRequested, Qt::QueuedConnection);
    connect(m_exit, &QAction::triggered, this, &Menu::mnuExit_Click, Qt::QueuedConnection);
}

Menu::~Menu() = default;

bool Menu::pauseChecked() const {
    return m_pause->isChecked();
}

void Menu::captureResumed() {
    m_pause->setChecked(false);
}

void Menu::popup(QPoint screenPos) {
    // Without a shown window of ours to hang from, a menu on Wayland is a window of its own; a
    // tiling compositor (sway) tiles it beside the others unless its size is fixed, and floats
    // it then. Its entries never change size.
    m_menu->setFixedSize(m_menu->sizeHint());
    m_menu->popup(screenPos);
}

void Menu::attach(Cls_Systray& systray) {
    connect(&systray, &Cls_Systray::notified, this, &Menu::trayNotified);
    connect(m_menu.get(), &QMenu::aboutToShow, &systray, [&systray] { systray.setTipHidden(true); });
    connect(m_menu.get(), &QMenu::aboutToHide, &systray, [&systray] { systray.setTipHidden(false); });
}

void Menu::trayNotified() {
    if (m_host.isMainWindowVisible() || m_menu->isVisible() || m_waiting) {
        return;
    }
    if (!focusMovePending()) {
        popup(QCursor::pos());
        return;
    }
    m_waiting = true;
    m_waitingAt = QCursor::pos();
    // Queued: Qt closes its pop-ups while it reports the change, after that is safe.
    m_stateChange = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Menu::openWaitingPopup,
                            Qt::QueuedConnection);
    m_focusChange =
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Menu::openWaitingPopup, Qt::QueuedConnection);
    m_focusWait->start(kFocusWaitMs);
}

void Menu::openWaitingPopup() {
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    m_focusWait->stop();
    disconnect(m_stateChange);
    disconnect(m_focusChange);
    if (!m_host.isMainWindowVisible() && !m_menu->isVisible()) {
        popup(m_waitingAt);
    }
}

void Menu::mnuVoir_Click() {
    m_host.showMainWindow();
}

void Menu::mnuPause_Click(bool checked) {
    // The action has already turned its check mark over; capture follows the mark.
    m_hook.DLL_STOP(checked ? 1 : 0);
    m_host.showCaptureIcon(!checked);
}

void Menu::mnucolor_Click() {
    const std::int32_t colour = m_dialogs.chooseColour(m_host.themeColour());
    m_host.setThemeColour(colour);
    m_host.coloriser(colour);
    m_host.FillThumbnailList();
}

void Menu::mnuExit_Click() {
    m_menu->hide();
    m_host.unloadActions();
    m_host.unloadMainWindow();
}

} // namespace qs::ui

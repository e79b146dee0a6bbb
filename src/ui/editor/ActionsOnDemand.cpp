#include "ui/editor/ActionsOnDemand.h"

#include "ui/editor/Actions.h"

#include <QApplication>
#include <QTimer>

namespace qs::ui {

namespace {
// How long a window unloaded under one of its boxes waits before it is deleted again.
constexpr int kBoxRetryMs = 250;
} // namespace

ActionsOnDemand::ActionsOnDemand(ActionsHost& host, HookLibrary& hook, WindowClassPicker* picker,
                                 std::function<void(QWidget*)> built)
    : m_host(host), m_hook(hook), m_picker(picker), m_built(std::move(built)) {}

ActionsOnDemand::~ActionsOnDemand() {
    delete m_window;
}

void ActionsOnDemand::open() {
    if (m_window.isNull()) {
        m_window = new Actions(m_host, m_hook, m_dialogs);
        m_window->setWindowPicker(m_picker);
        m_dialogs.setParent(m_window);
        m_window->whenUnloaded([this] { QTimer::singleShot(0, this, &ActionsOnDemand::dropUnloaded); });
        if (m_built) {
            m_built(m_window);
        }
    }
    m_window->open();
}

Actions* ActionsOnDemand::window() const {
    return m_window;
}

bool ActionsOnDemand::isOpenAndVisible() const {
    return !m_window.isNull() && m_window->isOpenAndVisible();
}

void ActionsOnDemand::Unload() {
    if (!m_window.isNull()) {
        m_window->Unload();
    }
}

void ActionsOnDemand::dropUnloaded() {
    // Opened again meanwhile, or gone already.
    if (m_window.isNull() || m_window->isLoaded()) {
        return;
    }
    // A box of the window (its questions are modal) still has the window's handler under it, which
    // goes on once the box is answered: the window must outlive it.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kBoxRetryMs, this, &ActionsOnDemand::dropUnloaded);
        return;
    }
    m_dialogs.setParent(nullptr);
    delete m_window;
    if (m_built) {
        m_built(nullptr);
    }
}

} // namespace qs::ui

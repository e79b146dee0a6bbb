#pragma once

#include "ui/common/QtDialogs.h"
#include "ui/mainwindow/QsSeams.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace qs {
class HookLibrary;
class WindowClassPicker;
} // namespace qs

namespace qs::ui {

class Actions;
class ActionsHost;

// The Actions window as the main window knows it: built when it opens, deleted once it has
// unloaded, so that the hidden program keeps none of its controls, editors and pictures. A window
// only hidden (Escape in its text) stays loaded and comes back as it was left.
class ActionsOnDemand final : public QObject, public ActionsWindow {
public:
    // built runs with each new window once it exists, and with null once it is gone.
    ActionsOnDemand(ActionsHost& host, HookLibrary& hook, WindowClassPicker* picker,
                    std::function<void(QWidget*)> built = {});
    ~ActionsOnDemand() override;
    ActionsOnDemand(const ActionsOnDemand&) = delete;
    ActionsOnDemand& operator=(const ActionsOnDemand&) = delete;

    void open() override;
    bool isOpenAndVisible() const override;
    void Unload() override;

    // The window of the moment; null while none is loaded.
    Actions* window() const;

private:
    void dropUnloaded();

    ActionsHost& m_host;
    HookLibrary& m_hook;
    WindowClassPicker* m_picker;
    std::function<void(QWidget*)> m_built;
    // Its questions stand over it, not over the main window.
    QtDialogs m_dialogs;
    QPointer<Actions> m_window;
};

} // namespace qs::ui

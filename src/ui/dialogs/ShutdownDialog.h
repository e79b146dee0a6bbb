#pragma once

#include "platform/SessionEnd.h"
#include "ui/dialogs/ActionDialogFrame.h"

#include <array>

class QPushButton;

namespace qs::ui {

// "Fin": shut down, restart, log out or cancel. A refused request stays on screen with the
// reason; an accepted one closes the dialog.
class ShutdownDialog : public ActionDialogFrame {
    Q_OBJECT
public:
    enum Choice { kPowerOff = 0, kReboot = 1, kLogOut = 2, kCancel = 3 };

    ShutdownDialog(SessionEnd& end, QWidget* parent = nullptr);
    QPushButton* button(Choice c) const { return m_buttons[static_cast<std::size_t>(c)]; }

private:
    std::array<QPushButton*, 4> m_buttons{};
};

} // namespace qs::ui

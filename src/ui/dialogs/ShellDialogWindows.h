#pragma once

#include "platform/ShellDialogs.h"
#include "ui/dialogs/RunDialog.h"
#include "ui/dialogs/ShutdownDialog.h"

#include <QPointer>

#include <cstdint>
#include <functional>

namespace qs::ui {

// The shut-down and Run dialogs as the shell asks for them: each made when first shown, then
// shown again as it was left, raised and focused.
class ShellDialogWindows final : public ShellDialogs {
public:
    ShellDialogWindows() = default;
    ShellDialogWindows(const ShellDialogWindows&) = delete;
    ShellDialogWindows& operator=(const ShellDialogWindows&) = delete;
    ~ShellDialogWindows() override;

    void showShutdown(SessionEnd& end) override;
    void showRun(Opener open) override;
    // The accent colour of the moment, which each dialog takes when it is shown.
    void setAccent(std::function<std::int32_t()> accent) { m_accent = std::move(accent); }

    // The dialogs once shown (null before); for tests and the desktop tests' driver.
    ShutdownDialog* shutdownDialog() const { return m_shutdown; }
    RunDialog* runDialog() const { return m_run; }

private:
    QPointer<ShutdownDialog> m_shutdown;
    QPointer<RunDialog> m_run;
    std::function<std::int32_t()> m_accent;
};

} // namespace qs::ui

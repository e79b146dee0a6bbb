#pragma once

#include "KernelCaptureOffer.h"

#include <filesystem>
#include <memory>

namespace qs {
class Dialogs;
class HookLibrary;
} // namespace qs

namespace qs::ui {
class Menu;
class QS;
} // namespace qs::ui

// The user's options and everything they steer: the options file, the options window (opened
// from the tray menu's "Réglages..."), the capture's button and the windows it leaves alone, the
// stroke trail and the on-screen result line. Built by the composition root right after the main
// window, which has started the capture; every change applies at once. Where the desktop's own
// capture is blind, the user is asked once, after the start-up, whether to capture below the
// compositor instead.
class OptionsWiring {
public:
    OptionsWiring(qs::ui::QS& window, qs::ui::Menu& menu, qs::HookLibrary& hook, qs::Dialogs& dialogs,
                  const std::filesystem::path& patronFile, const qs::app::KernelCaptureChoice& kernel);
    ~OptionsWiring();
    OptionsWiring(const OptionsWiring&) = delete;
    OptionsWiring& operator=(const OptionsWiring&) = delete;

    void openOptionsWindow();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

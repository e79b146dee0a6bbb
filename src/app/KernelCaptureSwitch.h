#pragma once

#include "platform/HookLibrary.h"

namespace qs::app {

// The capture the main window holds: the desktop's own, or the kernel capture when the options
// ask for it (HookOptions::kernelCapture). A change of that option while capturing ends the one
// and starts the other with the same notices' window, suspended if the capture was. When the
// kernel capture cannot start, the desktop's takes over again and setOptions is false with the
// kernel capture's reason (what access is missing) in lastError().
class KernelCaptureSwitch final : public HookLibrary {
public:
    KernelCaptureSwitch(HookLibrary& desktop, HookLibrary& kernel) : m_desktop(desktop), m_kernel(kernel) {}

    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error.empty() ? current().lastError() : m_error; }

    bool kernelInUse() const { return m_useKernel; }

private:
    HookLibrary& current() const { return m_useKernel ? m_kernel : m_desktop; }
    // Ends the capture in use and starts the other one.
    bool restart(const HookOptions& options);

    HookLibrary& m_desktop;
    HookLibrary& m_kernel;
    bool m_useKernel = false;
    bool m_started = false;
    bool m_suspended = false;
    HookSink* m_sink = nullptr;
    std::uint64_t m_window = 0;
    std::string m_error;
};

} // namespace qs::app

#include "KernelCaptureSwitch.h"

namespace qs::app {

bool KernelCaptureSwitch::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    m_sink = &sink;
    m_window = mainWindow;
    m_error.clear();
    m_started = current().InitHook(sink, mainWindow);
    return m_started;
}

void KernelCaptureSwitch::DLL_STOP(std::int32_t flag) {
    m_suspended = flag != 0;
    current().DLL_STOP(flag);
}

void KernelCaptureSwitch::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    current().ENVOIS_BUF_TMP(first, count);
}

void KernelCaptureSwitch::EndHook() {
    current().EndHook();
    m_started = false;
}

bool KernelCaptureSwitch::restart(const HookOptions& options) {
    current().EndHook();
    m_useKernel = !m_useKernel;
    current().setOptions(options);
    if (!m_started) {
        return true;
    }
    if (!current().InitHook(*m_sink, m_window)) {
        return false;
    }
    if (m_suspended) {
        current().DLL_STOP(1);
    }
    return true;
}

bool KernelCaptureSwitch::setOptions(const HookOptions& options) {
    m_error.clear();
    if (options.kernelCapture != m_useKernel && !restart(options)) {
        const std::string why = current().lastError();
        // The kernel capture could not start (or the desktop's could not come back): the other
        // one goes on, and the reason is what the user is told.
        if (!restart(options)) {
            m_started = false;
        }
        m_error = why;
        return false;
    }
    return current().setOptions(options);
}

} // namespace qs::app

#include "platform/fake/ScriptedHookLibrary.h"

#include <algorithm>

namespace qs {

void ScriptedHookLibrary::log(const std::string& entry) {
    if (!m_transcript.empty()) {
        m_transcript += '|';
    }
    m_transcript += entry;
}

bool ScriptedHookLibrary::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    log("InitHook");
    if (!m_failInit.empty()) {
        m_error = m_failInit;
        m_failInit.clear();
        return false;
    }
    m_sink = &sink;
    m_window = mainWindow;
    m_suspended = false;
    m_error.clear();
    return true;
}

void ScriptedHookLibrary::DLL_STOP(std::int32_t flag) {
    log("DLL_STOP " + std::to_string(flag));
    m_suspended = flag != 0;
}

void ScriptedHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    const auto n = std::min<std::size_t>(m_last.size(), kHookMaxPoints);
    std::copy_n(m_last.begin(), n, first);
    count = static_cast<std::int32_t>(n);
    log("ENVOIS_BUF_TMP " + std::to_string(n));
}

void ScriptedHookLibrary::EndHook() {
    log("EndHook");
    m_sink = nullptr;
}

bool ScriptedHookLibrary::setOptions(const HookOptions& options) {
    log("setOptions");
    if (!m_refuseOptions.empty()) {
        m_error = m_refuseOptions;
        return false;
    }
    m_options = options;
    return true;
}

bool ScriptedHookLibrary::feedStroke(const std::vector<HookPoint>& points) {
    if (m_sink == nullptr || m_suspended) {
        return false;
    }
    m_last.assign(points.begin(),
                  points.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(points.size(), kHookMaxPoints)));
    m_sink->hookKeyDown(hookkey::kStroke);
    return true;
}

void ScriptedHookLibrary::keyDown(int keyCode) {
    if (m_sink != nullptr) {
        m_sink->hookKeyDown(keyCode);
    }
}

void ScriptedHookLibrary::keyUp(int keyCode) {
    if (m_sink != nullptr) {
        m_sink->hookKeyUp(keyCode);
    }
}

void ScriptedHookLibrary::fail(const std::string& message) {
    m_error = message;
    if (m_sink != nullptr) {
        HookSink* sink = m_sink;
        m_sink = nullptr;
        sink->hookFailed(message);
    }
}

} // namespace qs

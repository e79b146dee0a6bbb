#include "platform/fake/FakeDesktop.h"

#include <string>

namespace qs::fake {

WindowId FakeDesktop::windowAt(ScreenPoint p) {
    const auto it = m_at.find({p.x, p.y});
    return it == m_at.end() ? 0 : it->second;
}

std::string FakeDesktop::applicationAmong(ScreenPoint p, const std::vector<std::string>& names) {
    const auto it = m_applications.find({p.x, p.y});
    if (it == m_applications.end()) {
        return {};
    }
    for (const std::string& name : names) {
        if (name == it->second) {
            return name;
        }
    }
    return {};
}

WindowId FakeDesktop::parentOf(WindowId w) {
    const auto it = m_parent.find(w);
    return it == m_parent.end() ? 0 : it->second;
}

ShowState FakeDesktop::showState(WindowId w) {
    const auto it = m_state.find(w);
    return it == m_state.end() ? ShowState::Unknown : it->second;
}

void FakeDesktop::showWindow(WindowId w, ShowState state) {
    static constexpr const char* kNames[] = {"unknown", "normal", "minimised", "maximised"};
    m_transcript.add("show " + std::to_string(w) + " " + kNames[static_cast<int>(state)]);
    m_state[w] = state;
}

Result FakeDesktop::arrange(const std::string& entry) {
    m_transcript.add(entry);
    return m_arrangeFailure.empty() ? Result::Ok() : Result::Failed(m_arrangeFailure);
}

} // namespace qs::fake

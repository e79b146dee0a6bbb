#pragma once

#include "platform/Desktop.h"
#include "platform/fake/Transcript.h"

#include <map>
#include <string>
#include <vector>
#include <utility>

namespace qs::fake {

// A desktop of windows described by the test: which window lies at which point, their
// parents and show states. showWindow is recorded ("show 7 maximised") and applied; arranging is
// recorded ("desktop minimise", "cascade", "tile H"...) and fails with the test's message when
// given one.
class FakeDesktop : public Desktop {
public:
    explicit FakeDesktop(Transcript& transcript) : m_transcript(transcript) {}

    void setCursor(ScreenPoint p) { m_cursor = p; }
    void placeWindow(ScreenPoint p, WindowId w) { m_at[{p.x, p.y}] = w; }
    void setParent(WindowId child, WindowId parent) { m_parent[child] = parent; }
    void setShowState(WindowId w, ShowState s) { m_state[w] = s; }
    void failArrangingWith(std::string message) { m_arrangeFailure = std::move(message); }
    // The application whose window lies at a point, by the name the options know it by.
    void placeApplication(ScreenPoint p, std::string name) { m_applications[{p.x, p.y}] = std::move(name); }
    // From now on closeWindow closes (recorded as "close 7") instead of answering that it cannot.
    void canClose() { m_canClose = true; }

    ScreenPoint cursorPos() override { return m_cursor; }
    WindowId windowAt(ScreenPoint p) override;
    WindowId parentOf(WindowId w) override;
    ShowState showState(WindowId w) override;
    std::string applicationAmong(ScreenPoint p, const std::vector<std::string>& names) override;
    void showWindow(WindowId w, ShowState state) override;
    bool closeWindow(WindowId w) override {
        if (m_canClose) {
            m_transcript.add("close " + std::to_string(w));
        }
        return m_canClose;
    }
    Result showDesktop(bool show) override { return arrange(show ? "desktop minimise" : "desktop restore"); }
    Result cascade() override { return arrange("cascade"); }
    Result tile(bool horizontal) override { return arrange(horizontal ? "tile H" : "tile V"); }

private:
    Result arrange(const std::string& entry);

    Transcript& m_transcript;
    std::string m_arrangeFailure;
    bool m_canClose = false;
    ScreenPoint m_cursor;
    std::map<std::pair<std::int32_t, std::int32_t>, WindowId> m_at;
    std::map<WindowId, WindowId> m_parent;
    std::map<WindowId, ShowState> m_state;
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> m_applications;
};

} // namespace qs::fake

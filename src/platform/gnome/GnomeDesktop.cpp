#include "platform/gnome/GnomeDesktop.h"

#include "platform/common/Arrangement.h"

#include <QCoreApplication>

namespace qs::gnome {
namespace {

std::uint32_t ownPid() {
    return static_cast<std::uint32_t>(QCoreApplication::applicationPid());
}

} // namespace

GnomeDesktop::GnomeDesktop(ShellExtension& shell) : m_shell(shell) {}

ScreenPoint GnomeDesktop::cursorPos() {
    return m_shell.pointer().value_or(ScreenPoint{});
}

WindowId GnomeDesktop::windowAt(ScreenPoint p) {
    const auto found = m_shell.windowAt(p);
    if (!found || found->id == 0) {
        return 0;
    }
    if (found->pid == ownPid() && !m_own.empty()) {
        return m_own.front();
    }
    return found->id;
}

ShowState GnomeDesktop::showState(WindowId w) {
    if (const auto list = m_shell.windows()) {
        for (const ShellWindow& window : *list) {
            if (window.id == w) {
                return static_cast<ShowState>(window.showState);
            }
        }
    }
    return ShowState::Unknown;
}

void GnomeDesktop::showWindow(WindowId w, ShowState state) {
    if (w != 0) {
        (void)m_shell.setShowState(w, static_cast<int>(state));
    }
}

bool GnomeDesktop::closeWindow(WindowId w) {
    return w != 0 && m_shell.close(w);
}

Result GnomeDesktop::showDesktop(bool show) {
    return m_shell.showDesktop(show);
}

Result GnomeDesktop::cascade() {
    return arrange(Layout::Cascade);
}

Result GnomeDesktop::tile(bool horizontal) {
    return arrange(horizontal ? Layout::Horizontal : Layout::Vertical);
}

Result GnomeDesktop::arrange(Layout layout) {
    const auto list = m_shell.windows();
    const auto screens = m_shell.monitors();
    if (!list || !screens) {
        return Result::Failed(m_shell.unavailable());
    }
    std::vector<WindowId> ids;
    std::vector<ScreenRect> frames;
    for (const ShellWindow& w : *list) {
        // Minimised windows stay put away, and this program's own windows stay where they are.
        if (w.showState != static_cast<int>(ShowState::Minimised) && w.pid != ownPid()) {
            ids.push_back(w.id);
            frames.push_back(w.frame);
        }
    }
    if (ids.empty()) {
        return Result::Ok();
    }
    std::vector<Monitor> monitors;
    for (const ShellMonitor& m : *screens) {
        monitors.push_back({m.area, m.work});
    }
    const std::vector<ScreenRect> placed = ArrangePerMonitor(monitors, frames, layout);
    std::vector<std::pair<WindowId, ScreenRect>> moves;
    for (std::size_t i = 0; i < ids.size() && i < placed.size(); ++i) {
        moves.emplace_back(ids[i], placed[i]);
    }
    return m_shell.moveResize(moves);
}

} // namespace qs::gnome

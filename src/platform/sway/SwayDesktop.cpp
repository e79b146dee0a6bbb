#include "platform/sway/SwayDesktop.h"

#include "hook/sway/SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace qs::sway {

namespace {

using hook::sway::SwayWindow;

constexpr const char* kScratchpad = "__i3_scratch";

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string criteria(WindowId w) {
    return "[con_id=" + std::to_string(w) + "] ";
}

} // namespace

SwayDesktop::SwayDesktop(PointerSource pointer) : m_pointer(std::move(pointer)) {}

bool SwayDesktop::connected() {
    std::string error;
    return m_ipc.isOpen() || m_ipc.open(hook::sway::SwaySocketPath(), error);
}

std::optional<QJsonObject> SwayDesktop::tree() {
    std::string reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (connected() && m_ipc.request(hook::sway::SwayIpc::kGetTree, {}, reply)) {
            return hook::sway::ParseTree(reply);
        }
        // sway restarted (a reload keeps the socket, a new session does not): once more afresh.
        m_ipc.close();
    }
    return std::nullopt;
}

Result SwayDesktop::run(const std::string& commands) {
    std::string error;
    if (!connected()) {
        return Result::Failed("sway ne répond pas (SWAYSOCK) : la commande n'est pas faite.");
    }
    if (!m_ipc.command(commands, error)) {
        return Result::Failed("sway refuse la commande : " + error);
    }
    return Result::Ok();
}

WindowId SwayDesktop::idOf(std::int64_t pid, std::int64_t id) const {
    if (pid == static_cast<std::int64_t>(getpid()) && !m_own.empty()) {
        return m_own.front();
    }
    return static_cast<WindowId>(id);
}

ScreenPoint SwayDesktop::cursorPos() {
    return m_pointer ? m_pointer().value_or(ScreenPoint{}) : ScreenPoint{};
}

WindowId SwayDesktop::windowAt(ScreenPoint p) {
    const std::optional<QJsonObject> t = tree();
    if (!t) {
        return 0;
    }
    const std::optional<SwayWindow> w = hook::sway::WindowAt(*t, p.x, p.y);
    return w ? idOf(w->pid, w->id) : 0;
}

WindowId SwayDesktop::windowAtPointer() {
    if (const std::optional<ScreenPoint> p = m_pointer ? m_pointer() : std::nullopt) {
        return windowAt(*p);
    }
    const std::optional<QJsonObject> t = tree();
    const std::optional<SwayWindow> w = t ? hook::sway::FocusedWindow(*t) : std::nullopt;
    return w ? idOf(w->pid, w->id) : 0;
}

ShowState SwayDesktop::showState(WindowId w) {
    const std::optional<QJsonObject> t = tree();
    const std::optional<SwayWindow> window =
        t ? hook::sway::WindowById(*t, static_cast<std::int64_t>(w)) : std::nullopt;
    if (!window) {
        return ShowState::Unknown;
    }
    if (window->workspace == kScratchpad) {
        return ShowState::Minimised;
    }
    return window->fullscreen ? ShowState::Maximised : ShowState::Normal;
}

void SwayDesktop::showWindow(WindowId w, ShowState state) {
    if (w == 0) {
        return;
    }
    // A refused command leaves the window as it was, which is all this call promises.
    switch (state) {
    case ShowState::Maximised:
        static_cast<void>(run(criteria(w) + "fullscreen enable"));
        break;
    case ShowState::Minimised:
        static_cast<void>(run(criteria(w) + "move scratchpad"));
        break;
    case ShowState::Normal:
        if (showState(w) == ShowState::Minimised) {
            static_cast<void>(run(criteria(w) + "scratchpad show; " + criteria(w) + "floating disable"));
        }
        static_cast<void>(run(criteria(w) + "fullscreen disable"));
        break;
    case ShowState::Unknown:
        break;
    }
}

bool SwayDesktop::closeWindow(WindowId w) {
    if (w == 0) {
        return true;
    }
    return static_cast<bool>(run(criteria(w) + "kill"));
}

Result SwayDesktop::showDesktop(bool show) {
    const std::optional<QJsonObject> t = tree();
    if (!t) {
        return Result::Failed("sway ne répond pas (SWAYSOCK) : le bureau n'est pas montré.");
    }
    if (!show) {
        if (m_leftWorkspace.empty()) {
            return Result::Ok();
        }
        const std::string back = m_leftWorkspace;
        m_leftWorkspace.clear();
        return run("workspace " + quoted(back));
    }
    // An empty workspace is sway's bare desktop: one of its own name, never a user's.
    std::string name = "Bureau";
    for (int n = 2; !hook::sway::WindowsOnWorkspace(*t, name).empty(); ++n) {
        name = "Bureau " + std::to_string(n);
    }
    const std::string current = hook::sway::FocusedWorkspace(*t);
    if (current == name) {
        return Result::Ok();
    }
    m_leftWorkspace = current;
    return run("workspace " + quoted(name));
}

Result SwayDesktop::cascade() {
    const std::optional<QJsonObject> t = tree();
    if (!t) {
        return Result::Failed("sway ne répond pas (SWAYSOCK) : rien n'est mis en cascade.");
    }
    const hook::sway::SwayRect area = hook::sway::FocusedOutputRect(*t).value_or(hook::sway::SwayRect{0, 0, 800, 600});
    const std::int32_t width = area.width * 3 / 5;
    const std::int32_t height = area.height * 3 / 5;
    constexpr std::int32_t kStep = 30;
    std::string commands;
    std::int32_t i = 0;
    for (const SwayWindow& w : hook::sway::WindowsOnWorkspace(*t, hook::sway::FocusedWorkspace(*t))) {
        if (w.pid == static_cast<std::int64_t>(getpid())) {
            continue;
        }
        const std::int32_t offset = (i++ * kStep) % std::max(kStep, area.height - height);
        commands += criteria(static_cast<WindowId>(w.id)) + "floating enable, resize set " + std::to_string(width) +
                    " " + std::to_string(height) + ", move absolute position " + std::to_string(area.x + offset) + " " +
                    std::to_string(area.y + offset) + "; ";
    }
    return commands.empty() ? Result::Ok() : run(commands);
}

Result SwayDesktop::tile(bool horizontal) {
    const std::optional<QJsonObject> t = tree();
    if (!t) {
        return Result::Failed("sway ne répond pas (SWAYSOCK) : rien n'est mis en mosaïque.");
    }
    std::string commands;
    WindowId first = 0;
    for (const SwayWindow& w : hook::sway::WindowsOnWorkspace(*t, hook::sway::FocusedWorkspace(*t))) {
        if (w.pid == static_cast<std::int64_t>(getpid())) {
            continue;
        }
        if (first == 0) {
            first = static_cast<WindowId>(w.id);
        }
        if (w.floating) {
            commands += criteria(static_cast<WindowId>(w.id)) + "floating disable; ";
        }
    }
    if (first == 0) {
        return Result::Ok();
    }
    // The layout of the container the windows lie in: one above the other is a vertical split.
    return run(commands + criteria(first) + (horizontal ? "layout splitv" : "layout splith"));
}

} // namespace qs::sway

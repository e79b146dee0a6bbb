#include "shared/x11/WindowJudge.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace qs::hook {

namespace {

WindowJudge::Atoms internAtoms(Display* display) {
    std::array<Atom, WindowJudge::kAtomNames.size()> atoms{};
    auto names = WindowJudge::kAtomNames;
    XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    return {atoms[0], atoms[1], atoms[2]};
}

} // namespace

WindowJudge::WindowJudge(Display* display) : WindowJudge(display, internAtoms(display)) {}

WindowJudge::WindowJudge(Display* display, const Atoms& atoms)
    : m_display(display), m_root(DefaultRootWindow(display)), m_atoms(atoms) {}

Window WindowJudge::clientOf(Window frame) const {
    // The application's own window is the one the window manager marks with WM_STATE, somewhere
    // below its frame; a window without a frame (override-redirect) stands for itself.
    std::vector<Window> pending{frame};
    for (std::size_t i = 0; i < pending.size() && i < 64; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, pending[i], m_atoms.wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        if (type != None) {
            return pending[i];
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(m_display, pending[i], &root, &parent, &children, &n) != 0 && children != nullptr) {
            pending.insert(pending.end(), children, children + n);
            XFree(children);
        }
    }
    return frame;
}

bool WindowJudge::isFullscreen(Window client) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool fullscreen = false;
    if (XGetWindowProperty(m_display, client, m_atoms.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long k = 0; k < count; ++k) {
            fullscreen = fullscreen || states[k] == m_atoms.fullscreen;
        }
        XFree(data);
    }
    return fullscreen;
}

bool WindowJudge::leftAlone(Window frame, const std::vector<std::string>& excludedClasses, bool fullscreen) const {
    if (frame == None || frame == m_root || (excludedClasses.empty() && !fullscreen)) {
        return false;
    }
    const Window client = clientOf(frame);
    if (!excludedClasses.empty()) {
        XClassHint hint{};
        if (XGetClassHint(m_display, client, &hint) != 0) {
            const std::string instance = hint.res_name != nullptr ? hint.res_name : "";
            const std::string klass = hint.res_class != nullptr ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
            for (const std::string& name : excludedClasses) {
                if (name == instance || name == klass) {
                    return true;
                }
            }
        }
    }
    return fullscreen && isFullscreen(client);
}

} // namespace qs::hook

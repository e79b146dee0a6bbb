#include "platform/x11/X11Desktop.h"

#include "platform/common/Arrangement.h"
#include "platform/x11/XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include <unistd.h>

namespace qs::x11 {
namespace {

constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
constexpr long kSourcePager = 2;
constexpr int kMaxSearchDepth = 8;

} // namespace

struct X11Desktop::Impl {
    XDisplay x{XDisplay::Connection::SharedForRequests};
    std::vector<WindowId> own;

    bool isClient(Window w) const { return x.hasProperty(w, "WM_STATE"); }

    Window clientIn(Window top) const { return x.clientIn(top); }

    std::vector<unsigned long> states(Window w) const { return x.cardinals(w, "_NET_WM_STATE", XA_ATOM); }
    bool hasState(const std::vector<unsigned long>& s, const char* name) const {
        return std::find(s.begin(), s.end(), x.atom(name)) != s.end();
    }

    bool isOurs(Window w) const {
        if (std::find(own.begin(), own.end(), w) != own.end()) {
            return true;
        }
        const auto pid = x.cardinals(w, "_NET_WM_PID", XA_CARDINAL);
        return !pid.empty() && pid[0] == static_cast<unsigned long>(getpid());
    }

    bool supports(const char* name) const {
        const auto supported = x.cardinals(x.root(), "_NET_SUPPORTED", XA_ATOM);
        return std::find(supported.begin(), supported.end(), x.atom(name)) != supported.end();
    }

    // The monitors (RandR's, which include those a user set up by hand) with their share of the
    // work area; the whole screen as one monitor where RandR has none to tell.
    std::vector<Monitor> monitors(ScreenRect work) const {
        Display* d = x.get();
        std::vector<ScreenRect> areas;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        // Monitors came with RandR 1.5; an older server would answer the request with an error.
        if (XRRQueryExtension(d, &event, &error) != 0 && XRRQueryVersion(d, &major, &minor) != 0 &&
            (major > 1 || (major == 1 && minor >= 5))) {
            int count = 0;
            if (XRRMonitorInfo* info = XRRGetMonitors(d, x.root(), True, &count)) {
                for (int i = 0; i < count; ++i) {
                    areas.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
                }
                XRRFreeMonitors(info);
            }
        }
        if (areas.empty()) {
            areas.push_back({0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))});
        }
        std::vector<Monitor> out;
        for (const ScreenRect& a : areas) {
            // The work area is one rectangle for the whole screen: each monitor keeps its part.
            const std::int32_t left = std::max(a.left, work.left);
            const std::int32_t top = std::max(a.top, work.top);
            const std::int32_t right = std::min(a.left + a.width, work.left + work.width);
            const std::int32_t bottom = std::min(a.top + a.height, work.top + work.height);
            out.push_back({a, right > left && bottom > top ? ScreenRect{left, top, right - left, bottom - top} : a});
        }
        return out;
    }

    // The outer rectangle (frame included) of a client window, where it is now.
    ScreenRect outerRect(Window w) const {
        XWindowAttributes attributes{};
        int rx = 0;
        int ry = 0;
        Window child = 0;
        if (XGetWindowAttributes(x.get(), w, &attributes) == 0 ||
            XTranslateCoordinates(x.get(), w, x.root(), 0, 0, &rx, &ry, &child) == 0) {
            return {};
        }
        auto extents = x.cardinals(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        extents.resize(4, 0); // left, right, top, bottom
        const auto e = [&](std::size_t i) { return static_cast<std::int32_t>(extents[i]); };
        return {rx - e(0), ry - e(2), attributes.width + e(0) + e(1), attributes.height + e(2) + e(3)};
    }

    // The normal, visible windows of the current desktop (bottom of the stack first) and the
    // work area they are arranged in.
    Result arrangeable(std::vector<Window>& windows, ScreenRect& work) const {
        auto list = x.cardinals(x.root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        if (list.empty()) {
            list = x.cardinals(x.root(), "_NET_CLIENT_LIST", XA_WINDOW);
        }
        if (list.empty() && !supports("_NET_CLIENT_LIST")) {
            return Result::Failed("Le gestionnaire de fenêtres ne donne pas la liste des fenêtres.");
        }
        const auto currentProp = x.cardinals(x.root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
        const unsigned long current = currentProp.empty() ? 0 : currentProp[0];
        const auto area = x.cardinals(x.root(), "_NET_WORKAREA", XA_CARDINAL);
        Display* d = x.get();
        if (area.size() >= (current + 1) * 4) {
            const auto* a = &area[current * 4];
            work = {static_cast<std::int32_t>(a[0]), static_cast<std::int32_t>(a[1]), static_cast<std::int32_t>(a[2]),
                    static_cast<std::int32_t>(a[3])};
        } else {
            work = {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
        }
        const Atom normal = x.atom("_NET_WM_WINDOW_TYPE_NORMAL");
        for (unsigned long id : list) {
            const Window w = id;
            if (isOurs(w)) {
                continue;
            }
            const auto types = x.cardinals(w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
            if (!types.empty() && std::find(types.begin(), types.end(), normal) == types.end()) {
                continue;
            }
            if (hasState(states(w), "_NET_WM_STATE_HIDDEN")) {
                continue;
            }
            const auto desk = x.cardinals(w, "_NET_WM_DESKTOP", XA_CARDINAL);
            if (!desk.empty() && desk[0] != current && desk[0] != 0xFFFFFFFFul) {
                continue;
            }
            windows.push_back(w);
        }
        return Result::Ok();
    }

    // Places a window so that its frame fills r.
    void place(Window w, ScreenRect r) const {
        const auto s = states(w);
        if (hasState(s, "_NET_WM_STATE_MAXIMIZED_VERT") || hasState(s, "_NET_WM_STATE_MAXIMIZED_HORZ")) {
            x.sendToRoot(w, "_NET_WM_STATE", kNetWmStateRemove,
                         static_cast<long>(x.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                         static_cast<long>(x.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
        }
        auto extents = x.cardinals(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        extents.resize(4, 0); // left, right, top, bottom
        const long width = std::max(1L, static_cast<long>(r.width) - static_cast<long>(extents[0] + extents[1]));
        const long height = std::max(1L, static_cast<long>(r.height) - static_cast<long>(extents[2] + extents[3]));
        // North-west gravity: x and y place the frame's outer corner.
        const long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11) | (kSourcePager << 12);
        x.sendToRoot(w, "_NET_MOVERESIZE_WINDOW", flags, r.left, r.top, width, height);
    }

    Result arrange(Layout layout) const {
        if (!x) {
            return Result::Failed("Pas de serveur X : les fenêtres ne peuvent pas être rangées.");
        }
        std::vector<Window> windows;
        ScreenRect work;
        if (Result found = arrangeable(windows, work); !found) {
            return found;
        }
        std::vector<ScreenRect> now;
        now.reserve(windows.size());
        for (const Window w : windows) {
            now.push_back(outerRect(w));
        }
        const auto rects = ArrangePerMonitor(monitors(work), now, layout);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            place(windows[i], rects[i]);
        }
        XSync(x.get(), False);
        return Result::Ok();
    }
};

X11Desktop::X11Desktop() : m_impl(std::make_unique<Impl>()) {}
X11Desktop::~X11Desktop() = default;

void X11Desktop::setOwnWindows(std::vector<WindowId> ids) {
    m_impl->own = std::move(ids);
}

ScreenPoint X11Desktop::cursorPos() {
    const auto pointer = m_impl->x.pointer();
    return pointer ? pointer->at : ScreenPoint{};
}

std::string X11Desktop::applicationAmong(ScreenPoint p, const std::vector<std::string>& names) {
    Display* d = m_impl->x.get();
    const WindowId w = names.empty() ? 0 : windowAt(p);
    if (d == nullptr || w == 0) {
        return {};
    }
    XClassHint hint{};
    if (XGetClassHint(d, static_cast<Window>(w), &hint) == 0) {
        return {};
    }
    const std::string instance = hint.res_name != nullptr ? hint.res_name : "";
    const std::string klass = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    // Compared as the capture compares the excluded classes.
    for (const std::string& name : names) {
        if (!name.empty() && (name == klass || name == instance)) {
            return name;
        }
    }
    return {};
}

WindowId X11Desktop::windowAt(ScreenPoint p) {
    Display* d = m_impl->x.get();
    if (d == nullptr) {
        return 0;
    }
    const Window root = m_impl->x.root();
    int dx = 0;
    int dy = 0;
    Window top = 0;
    if (XTranslateCoordinates(d, root, root, p.x, p.y, &dx, &dy, &top) == 0 || top == 0) {
        return 0;
    }
    if (const Window client = m_impl->clientIn(top)) {
        return client;
    }
    // No managed window there (an override-redirect popup, the bare root): the deepest window.
    Window w = top;
    for (int i = 0; i < kMaxSearchDepth; ++i) {
        Window child = 0;
        if (XTranslateCoordinates(d, root, w, p.x, p.y, &dx, &dy, &child) == 0 || child == 0) {
            break;
        }
        w = child;
    }
    return w;
}

// The pointer's own chain of windows: each QueryPointer answers the pointer position and the
// child under it, so the client is usually found in four round trips where the search by point
// takes a translation and a property read per window of the frame.
WindowId X11Desktop::windowAtPointer() {
    if (!m_impl->x) {
        return 0;
    }
    const auto childAtPointer = [this](Window w) {
        const auto pointer = m_impl->x.pointer(w);
        return pointer ? pointer->child : Window{0};
    };
    const Window top = childAtPointer(m_impl->x.root());
    if (top == 0) {
        return 0;
    }
    Window w = top;
    for (int i = 0; i < kMaxSearchDepth && w != 0; ++i) {
        if (m_impl->isClient(w)) {
            return w;
        }
        const Window child = childAtPointer(w);
        if (child == 0) {
            break;
        }
        w = child;
    }
    // Over a frame's decoration the client lies beside the pointer's chain; without one (a popup,
    // the bare root) the deepest window under the pointer stands, as for windowAt.
    if (const Window client = m_impl->clientIn(top)) {
        return client;
    }
    return w;
}

// The focus may sit on a child of a top-level window: the chain up to the root is looked at.
bool X11Desktop::ownWindowHasKeys() {
    Display* d = m_impl->x.get();
    if (d == nullptr) {
        return false;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    for (int i = 0; i < kMaxSearchDepth && focus != None && focus != PointerRoot && focus != m_impl->x.root(); ++i) {
        if (m_impl->isOurs(focus)) {
            return true;
        }
        focus = parentOf(focus);
    }
    return false;
}

WindowId X11Desktop::parentOf(WindowId w) {
    Display* d = m_impl->x.get();
    if (d == nullptr || w == 0 || m_impl->isClient(w)) {
        return 0;
    }
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &rootReturn, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent == rootReturn ? 0 : parent;
}

ShowState X11Desktop::showState(WindowId w) {
    if (!m_impl->x || w == 0) {
        return ShowState::Unknown;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_impl->x.get(), w, &attributes) == 0) {
        return ShowState::Unknown;
    }
    const auto s = m_impl->states(w);
    const auto wmState = m_impl->x.cardinals(w, "WM_STATE");
    if (m_impl->hasState(s, "_NET_WM_STATE_HIDDEN") || (!wmState.empty() && wmState[0] == IconicState)) {
        return ShowState::Minimised;
    }
    if (m_impl->hasState(s, "_NET_WM_STATE_MAXIMIZED_VERT") && m_impl->hasState(s, "_NET_WM_STATE_MAXIMIZED_HORZ")) {
        return ShowState::Maximised;
    }
    return ShowState::Normal;
}

void X11Desktop::showWindow(WindowId w, ShowState state) {
    Display* d = m_impl->x.get();
    if (d == nullptr || w == 0) {
        return;
    }
    const auto vert = static_cast<long>(m_impl->x.atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    const auto horz = static_cast<long>(m_impl->x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    switch (state) {
    case ShowState::Maximised:
        m_impl->x.sendToRoot(w, "_NET_WM_STATE", kNetWmStateAdd, vert, horz, kSourcePager);
        break;
    case ShowState::Normal:
        if (showState(w) == ShowState::Minimised) {
            m_impl->x.sendToRoot(w, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime);
        }
        m_impl->x.sendToRoot(w, "_NET_WM_STATE", kNetWmStateRemove, vert, horz, kSourcePager);
        break;
    case ShowState::Minimised:
        XIconifyWindow(d, w, DefaultScreen(d));
        break;
    case ShowState::Unknown:
        break;
    }
    XSync(d, False);
}

Result X11Desktop::showDesktop(bool show) {
    if (!m_impl->x) {
        return Result::Failed("Pas de serveur X : le bureau ne peut pas être montré.");
    }
    if (!m_impl->supports("_NET_SHOWING_DESKTOP")) {
        return Result::Failed("Le gestionnaire de fenêtres ne sait pas montrer le bureau.");
    }
    m_impl->x.sendToRoot(m_impl->x.root(), "_NET_SHOWING_DESKTOP", show ? 1 : 0);
    XSync(m_impl->x.get(), False);
    return Result::Ok();
}

Result X11Desktop::cascade() {
    return m_impl->arrange(Layout::Cascade);
}

Result X11Desktop::tile(bool horizontal) {
    return m_impl->arrange(horizontal ? Layout::Horizontal : Layout::Vertical);
}

} // namespace qs::x11

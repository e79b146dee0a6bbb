#include "platform/x11/X11WindowPicker.h"

// Qt before Xlib, whose macros (Bool, Status) break Qt headers.
#include <QSocketNotifier>

#include "platform/x11/XDisplay.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <optional>

namespace qs::x11 {

namespace {

// The WM_CLASS class (its instance part when the class is empty) of the client window in w;
// nameless when that window has neither.
WindowPick classOf(const XDisplay& x, Window w) {
    const Window client = w != 0 ? x.clientIn(w) : 0;
    if (client == 0) {
        return {};
    }
    XClassHint hint{};
    if (XGetClassHint(x.get(), client, &hint) == 0) {
        return {{}, true};
    }
    std::string name = hint.res_class != nullptr && *hint.res_class != '\0' ? hint.res_class
                       : hint.res_name != nullptr                           ? hint.res_name
                                                                            : "";
    if (hint.res_name != nullptr) {
        XFree(hint.res_name);
    }
    if (hint.res_class != nullptr) {
        XFree(hint.res_class);
    }
    return {name, name.empty()};
}

} // namespace

struct X11WindowPicker::Impl {
    XDisplay x;
    Cursor cross = 0;
    std::optional<QSocketNotifier> notifier;
    std::function<void(const WindowPick&)> done;

    void finish(const WindowPick& pick) {
        if (!done) {
            return;
        }
        XUngrabPointer(x.get(), CurrentTime);
        XUngrabKeyboard(x.get(), CurrentTime);
        XFlush(x.get());
        notifier.reset();
        // Taken first: the continuation may start the next pick.
        auto call = std::move(done);
        done = nullptr;
        call(pick);
    }

    void drain() {
        while (done && XPending(x.get()) > 0) {
            XEvent e{};
            XNextEvent(x.get(), &e);
            if (e.type == ButtonPress) {
                finish(e.xbutton.button == Button1 ? classOf(x, e.xbutton.subwindow) : WindowPick{});
            } else if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_Escape) {
                finish({});
            }
        }
    }
};

X11WindowPicker::X11WindowPicker() = default;

X11WindowPicker::~X11WindowPicker() {
    if (m_impl && m_impl->x) {
        m_impl->finish({});
        if (m_impl->cross != 0) {
            XFreeCursor(m_impl->x.get(), m_impl->cross);
        }
    }
}

void X11WindowPicker::pickWindowClass(std::function<void(const WindowPick&)> done) {
    // The connection is opened at the first pick: most runs never pick a window.
    if (!m_impl) {
        m_impl = std::make_unique<Impl>();
    }
    Impl& d = *m_impl;
    d.finish({});
    if (!d.x) {
        done({});
        return;
    }
    if (d.cross == 0) {
        d.cross = XCreateFontCursor(d.x.get(), XC_crosshair);
    }
    const int pointer = XGrabPointer(d.x.get(), d.x.root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                     d.cross, CurrentTime);
    if (pointer != GrabSuccess) {
        XFlush(d.x.get());
        done({});
        return;
    }
    // Without the keyboard Escape cannot cancel, but a click still picks or cancels.
    XGrabKeyboard(d.x.get(), d.x.root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(d.x.get());
    d.done = std::move(done);
    d.notifier.emplace(ConnectionNumber(d.x.get()), QSocketNotifier::Read);
    QObject::connect(&*d.notifier, &QSocketNotifier::activated, [&d] { d.drain(); });
    d.drain();
}

} // namespace qs::x11

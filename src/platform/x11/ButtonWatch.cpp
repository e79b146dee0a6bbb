#include "platform/x11/ButtonWatch.h"

// Qt before Xlib, whose macros (Bool, Status) break Qt headers.
#include <QSocketNotifier>
#include <QTimer>

#include "shared/x11/WindowJudge.h"
#include "platform/x11/XDisplay.h"

#include <X11/extensions/XInput2.h>

#include <optional>

namespace qs::x11 {

struct ButtonWatch::Impl {
    // Opened at the first watch: at rest, with the trail off, nothing is followed.
    std::optional<XDisplay> x;
    Callbacks callbacks;
    int opcode = -1;
    int button = 0;
    bool down = false;
    ScreenPoint last;
    std::optional<QSocketNotifier> notifier;
    std::optional<hook::WindowJudge> judge;
    std::vector<std::string> excludedClasses;
    bool fullscreen = false;
    // Moves are read from the pointer while the button is down: warped pointers (as test tools
    // move it) bring no raw motion, and a hand's moves arrive far more often than a screen shows.
    QTimer follow;

    bool ready() {
        if (opcode >= 0) {
            return true;
        }
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!x) {
            x.emplace();
        }
        if (!*x || XQueryExtension(x->get(), "XInputExtension", &opcode, &event, &error) == False ||
            XIQueryVersion(x->get(), &major, &minor) != Success) {
            opcode = -1;
            return false;
        }
        judge.emplace(x->get());
        notifier.emplace(ConnectionNumber(x->get()), QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, [this] { drain(); });
        return true;
    }

    void select() {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (button != 0) {
            XISetMask(bits, XI_RawButtonPress);
            XISetMask(bits, XI_RawButtonRelease);
        }
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(x->get(), x->root(), &mask, 1);
        XFlush(x->get());
    }

    // A failed query keeps the last place: a jump to the corner would be a move the user never made.
    ScreenPoint pointer() const {
        const auto now = x->pointer();
        return now ? now->at : last;
    }

    void poll() {
        const ScreenPoint now = pointer();
        if (!(now == last)) {
            last = now;
            if (callbacks.moved) {
                callbacks.moved(now);
            }
        }
    }

    void release() {
        follow.stop();
        if (down) {
            down = false;
            if (callbacks.released) {
                callbacks.released();
            }
        }
    }

    void handle(int type, const XIRawEvent& raw) {
        if (raw.detail != button) {
            return;
        }
        if (type == XI_RawButtonPress && !down) {
            const auto now = x->pointer();
            if (now && judge && judge->leftAlone(now->child, excludedClasses, fullscreen)) {
                return;
            }
            down = true;
            last = now ? now->at : last;
            follow.start();
            if (callbacks.pressed) {
                callbacks.pressed(last);
            }
        } else if (type == XI_RawButtonRelease && down) {
            // The last moves before the release still count.
            poll();
            release();
        }
    }

    void drain() {
        while (XPending(x->get()) > 0) {
            XEvent e{};
            XNextEvent(x->get(), &e);
            if (e.type != GenericEvent || e.xcookie.extension != opcode || XGetEventData(x->get(), &e.xcookie) == 0) {
                continue;
            }
            handle(e.xcookie.evtype, *static_cast<const XIRawEvent*>(e.xcookie.data));
            XFreeEventData(x->get(), &e.xcookie);
        }
    }
};

ButtonWatch::ButtonWatch(Callbacks callbacks) : m_impl(std::make_unique<Impl>()) {
    m_impl->callbacks = std::move(callbacks);
    m_impl->follow.setInterval(kFollowMs);
    QObject::connect(&m_impl->follow, &QTimer::timeout, [d = m_impl.get()] { d->poll(); });
}

ButtonWatch::~ButtonWatch() {
    if (m_impl->opcode >= 0) {
        m_impl->button = 0;
        m_impl->select();
    }
}

bool ButtonWatch::watch(int button) {
    Impl& d = *m_impl;
    if (button == 0 && d.opcode < 0) {
        return true;
    }
    if (!d.ready()) {
        return false;
    }
    d.release();
    d.button = button;
    d.select();
    return true;
}

void ButtonWatch::leaveAlone(std::vector<std::string> excludedClasses, bool fullscreen) {
    m_impl->excludedClasses = std::move(excludedClasses);
    m_impl->fullscreen = fullscreen;
}

} // namespace qs::x11

#include "platform/x11/ButtonWatch.h"

// Qt before Xlib, whose macros (Bool, Status) break Qt headers.
#include <QSocketNotifier>

#include "platform/x11/XDisplay.h"

#include <X11/extensions/XInput2.h>

#include <optional>

namespace qs::x11 {

struct ButtonWatch::Impl {
    XDisplay x;
    Callbacks callbacks;
    int opcode = -1;
    int button = 0;
    bool down = false;
    std::optional<QSocketNotifier> notifier;

    bool ready() {
        if (opcode >= 0) {
            return true;
        }
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!x || XQueryExtension(x.get(), "XInputExtension", &opcode, &event, &error) == False ||
            XIQueryVersion(x.get(), &major, &minor) != Success) {
            opcode = -1;
            return false;
        }
        notifier.emplace(ConnectionNumber(x.get()), QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, [this] { drain(); });
        return true;
    }

    // Motion is heard all the time while a button is watched: asked for only once the press
    // has arrived, the first moves of a quick stroke would already be gone. Moves without the
    // button cost no pointer query.
    void select() {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (button != 0) {
            XISetMask(bits, XI_RawButtonPress);
            XISetMask(bits, XI_RawButtonRelease);
            XISetMask(bits, XI_RawMotion);
        }
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(x.get(), x.root(), &mask, 1);
        XFlush(x.get());
    }

    ScreenPoint pointer() const {
        Window rootReturn = 0;
        Window child = 0;
        int rx = 0;
        int ry = 0;
        int wx = 0;
        int wy = 0;
        unsigned int mask = 0;
        XQueryPointer(x.get(), x.root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        return {rx, ry};
    }

    void handle(int type, const XIRawEvent& raw) {
        if (type == XI_RawButtonPress && raw.detail == button && !down) {
            down = true;
            if (callbacks.pressed) {
                callbacks.pressed(pointer());
            }
        } else if (type == XI_RawButtonRelease && raw.detail == button && down) {
            down = false;
            if (callbacks.released) {
                callbacks.released();
            }
        } else if (type == XI_RawMotion && down && callbacks.moved) {
            callbacks.moved(pointer());
        }
    }

    void drain() {
        bool motion = false;
        while (XPending(x.get()) > 0) {
            XEvent e{};
            XNextEvent(x.get(), &e);
            if (e.type != GenericEvent || e.xcookie.extension != opcode || XGetEventData(x.get(), &e.xcookie) == 0) {
                continue;
            }
            const int type = e.xcookie.evtype;
            // Moves are many: one pointer query for each batch is enough.
            if (type == XI_RawMotion) {
                motion = true;
            } else {
                if (motion) {
                    handle(XI_RawMotion, *static_cast<const XIRawEvent*>(e.xcookie.data));
                    motion = false;
                }
                handle(type, *static_cast<const XIRawEvent*>(e.xcookie.data));
            }
            XFreeEventData(x.get(), &e.xcookie);
        }
        if (motion) {
            const XIRawEvent none{};
            handle(XI_RawMotion, none);
        }
    }
};

ButtonWatch::ButtonWatch(Callbacks callbacks) : m_impl(std::make_unique<Impl>()) {
    m_impl->callbacks = std::move(callbacks);
}

ButtonWatch::~ButtonWatch() {
    if (m_impl->opcode >= 0) {
        m_impl->button = 0;
        m_impl->select();
    }
}

bool ButtonWatch::watch(int button) {
    Impl& d = *m_impl;
    if (!d.ready()) {
        return false;
    }
    if (d.down && d.callbacks.released) {
        d.callbacks.released();
    }
    d.down = false;
    d.button = button;
    d.select();
    return true;
}

} // namespace qs::x11

#include "hook/common/Capture.h"
#include "hook/include/QuillstormHook.h"
#include "hook/common/KeyRelay.h"
#include "shared/x11/WindowJudge.h"
#include "hook/x11/XErrorTrap.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace qs::hook {

namespace {

constexpr long kStrokeCode = 67;
// A click kept for replay while the button was down is tried again this often.
constexpr int kReplayRetryMs = 10;
// While a stroke is drawn, motion gathers this long between two wake-ups: a mouse reports up
// to a thousand points a second, and waking for each one costs far more than handling it.
// The release never waits for it (see m_watch); only a Ctrl or Shift pressed while drawing is
// taken up to this late, and the cursor, moved by the server, never is.
constexpr int kDrawBatchMs = 16;

} // namespace

// The capture on X11: passive grabs of the gesture button, on a connection and thread of its own.
// Refused when another program holds the button, there is no X server, or another capture owns
// the display; a new button is grabbed at once, and refused when another program holds it.
struct X11Capture final : CaptureThread {
    explicit X11Capture(LastStroke& last) : m_last(last) {}

    bool begin(std::uint32_t window) override;
    bool post(Command command) override;
    void releaseResources() override;
    bool optionsTaken() const override { return error().empty(); }

    bool open(std::uint32_t window);
    void closeDisplay();
    void requestButton();
    bool grabButton();
    void releaseButton();
    void openWatch();
    void run();
    bool waitWhileDrawing();
    void drainWatch();
    void runCommands();
    void handle(XEvent& event);
    void handleRawKey(const XIRawEvent& raw, bool pressed);
    void replayClicks();
    bool holdPending() const { return m_current.holdToDragMs > 0 && m_recorder.recording() && !m_recorder.moved(); }
    // Milliseconds until a press held still becomes the application's; -1 when none is held.
    int msUntilHandOn() const;
    void handOnHeldPress();
    void fakeButton(XDevice* device, unsigned button, bool pressed);
    void abandonStroke();
    void apply(Command command);
    void notify(long kind, long code);
    void fail(const std::string& message);
    bool buttonDown();
    void applyOptions();
    bool decidesAtPress() const { return !m_current.excludedClasses.empty() || m_current.fullscreenPassThrough; }

    LastStroke& m_last;
    Display* m_display = nullptr;
    std::string m_displayName;
    Window m_root = 0;
    Window m_owner = 0;
    Window m_target = 0;
    Atom m_noticeAtom = 0;
    Atom m_instanceAtom = 0;
    std::optional<WindowJudge> m_judge;
    int m_xiOpcode = -1;
    // A second connection that hears only raw button releases, which reach every client that
    // asks for them, grab or not: it wakes the thread for a release while motion is gathering
    // on the main connection. None without XInput 2; motion is then taken as it comes.
    Display* m_watch = nullptr;
    int m_watchOpcode = -1;
    int m_wake[2] = {-1, -1};

    // Posted by the caller's thread, under m_mutex.
    std::deque<std::pair<std::uint64_t, Command>> m_commands;

    // Capture thread only.
    CaptureOptions m_current;
    unsigned m_button = Button3;
    bool m_suspended = false;
    // Capture is off because another program held the button, not because the caller asked:
    // new options try to take the button again.
    bool m_buttonLost = false;
    bool m_quit = false;
    // A release was heard on m_watch and not yet taken from the main connection.
    bool m_releaseHeard = false;
    // Plain clicks not yet handed back to the application under the pointer.
    int m_pendingClicks = 0;
    // When the press of the stroke being drawn was taken, where, and the device (and its own
    // button number) that made it as m_watch heard it; 0 when not heard.
    std::chrono::steady_clock::time_point m_pressedAt;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_pressDevice = 0;
    unsigned m_pressDetail = 0;
    StrokeRecorder m_recorder;
    KeyRelay m_keys;
};

void X11Capture::requestButton() {
    // Every modifier combination but those with Ctrl: a press with Ctrl held is never grabbed
    // and the application under the pointer gets it, with its drag and release, untouched.
    // Asynchronous, because the server loses part of the input that arrives while a
    // synchronous grab holds the pointer frozen, however fast the press is answered; only the
    // options that look at the window under the pointer need the press held until they have
    // decided whether to hand it on (a burst of input with no pause at all may then lose some).
    const int pointerMode = decidesAtPress() ? GrabModeSync : GrabModeAsync;
    constexpr unsigned kAllModifiers =
        ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    for (unsigned modifiers = 0; modifiers <= kAllModifiers; ++modifiers) {
        if ((modifiers & ControlMask) == 0) {
            XGrabButton(m_display, m_button, modifiers, m_root, False,
                        ButtonPressMask | ButtonReleaseMask | PointerMotionMask, pointerMode, GrabModeAsync, None,
                        None);
        }
    }
}

bool X11Capture::grabButton() {
    xtrap::clearError();
    requestButton();
    XSync(m_display, False);
    if (xtrap::lastError() == 0 && !xtrap::connectionLost()) {
        return true;
    }
    releaseButton();
    return false;
}

void X11Capture::releaseButton() {
    XUngrabButton(m_display, m_button, AnyModifier, m_root);
    XSync(m_display, False);
}

void X11Capture::closeDisplay() {
    if (m_display == nullptr) {
        return;
    }
    if (!xtrap::connectionLost()) {
        XUngrabPointer(m_display, CurrentTime);
        XUngrabButton(m_display, m_button, AnyModifier, m_root);
        if (m_owner != 0) {
            XDestroyWindow(m_display, m_owner);
        }
        XSync(m_display, False);
    }
    XCloseDisplay(m_display);
    m_display = nullptr;
    m_owner = 0;
    xtrap::watch(nullptr);
    if (m_watch != nullptr) {
        XCloseDisplay(m_watch);
        m_watch = nullptr;
        xtrap::watchCompanion(nullptr);
    }
}

bool X11Capture::open(std::uint32_t window) {
    xtrap::install();
    xtrap::setConnectionLost(false);
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        setError(std::string("Aucun serveur X ne répond (DISPLAY=") + (name != nullptr ? name : "") +
                 ") : la capture des gestes est impossible.");
        return false;
    }
    xtrap::watch(m_display);
    m_displayName = DisplayString(m_display);
    m_root = DefaultRootWindow(m_display);
    m_target = window;
    m_current = requested();
    m_button = m_current.button;

    // The grab is what the user waits for, and it needs nothing but the root window: it goes out
    // with the first round trip, the atoms', and is let go below when this capture may not run.
    xtrap::clearError();
    requestButton();
    std::array<const char*, 2 + WindowJudge::kAtomNames.size()> names{QS_HOOK_NOTICE_ATOM, QS_HOOK_INSTANCE_ATOM};
    std::copy(WindowJudge::kAtomNames.begin(), WindowJudge::kAtomNames.end(), names.begin() + 2);
    std::array<Atom, names.size()> atoms{};
    XInternAtoms(m_display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    // The reply comes after the grab's errors, which the trap has seen by now.
    const bool grabbed = xtrap::lastError() == 0 && !xtrap::connectionLost();
    m_noticeAtom = atoms[0];
    m_instanceAtom = atoms[1];
    m_judge.emplace(m_display, WindowJudge::Atoms{atoms[2], atoms[3], atoms[4]});

    // Another capture owning the display is the reason given even when it holds the button too:
    // closing the connection lets go of whatever part of the grab this one got.
    const std::string alreadyRunning =
        "Quillstorm est déjà lancé sur cet écran : une seule capture des gestes à la fois.";
    if (XGetSelectionOwner(m_display, m_instanceAtom) != None) {
        setError(alreadyRunning);
        closeDisplay();
        return false;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    m_owner = XCreateWindow(m_display, m_root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect,
                            &attributes);
    XStoreName(m_display, m_owner, "Quillstorm capture");
    XSetSelectionOwner(m_display, m_instanceAtom, m_owner, CurrentTime);
    if (XGetSelectionOwner(m_display, m_instanceAtom) != m_owner) {
        setError(alreadyRunning);
        closeDisplay();
        return false;
    }
    if (!grabbed) {
        setError("Un autre programme tient déjà le bouton droit de la souris : la capture des gestes est "
                 "impossible tant qu'il le garde.");
        closeDisplay();
        return false;
    }

    // What only later events need: XTEST for the clicks handed back, XInput 2 for Ctrl and Shift
    // and for the device a press came from.
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(m_display, &event, &error, &major, &minor) == False) {
        setError("Le serveur X n'offre pas l'extension XTEST : les clics droits ne pourraient pas être rendus "
                 "aux applications, la capture des gestes reste arrêtée.");
        closeDisplay();
        return false;
    }
    if (XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) == False) {
        m_xiOpcode = -1;
    } else {
        major = 2;
        minor = 2;
        if (XIQueryVersion(m_display, &major, &minor) != Success) {
            m_xiOpcode = -1;
        }
    }
    if (m_xiOpcode >= 0) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(m_display, m_root, &mask, 1);
    }
    XSync(m_display, False);
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        setError("La capture des gestes n'a pas pu démarrer (tube interne refusé).");
        closeDisplay();
        return false;
    }
    return true;
}

void X11Capture::openWatch() {
    if (m_xiOpcode < 0) {
        return;
    }
    m_watch = XOpenDisplay(m_displayName.c_str());
    if (m_watch == nullptr) {
        return;
    }
    xtrap::watchCompanion(m_watch);
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (XQueryExtension(m_watch, "XInputExtension", &m_watchOpcode, &event, &error) == False ||
        XIQueryVersion(m_watch, &major, &minor) != Success) {
        XCloseDisplay(m_watch);
        m_watch = nullptr;
        xtrap::watchCompanion(nullptr);
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(m_watch, DefaultRootWindow(m_watch), &mask, 1);
    XSync(m_watch, False);
}

void X11Capture::notify(long kind, long code) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_display;
    event.xclient.window = m_target;
    event.xclient.message_type = m_noticeAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kind;
    event.xclient.data.l[1] = code;
    // With an empty mask the event goes to the client that created the window, mapped or not.
    XSendEvent(m_display, m_target, False, NoEventMask, &event);
    XFlush(m_display);
}

void X11Capture::fail(const std::string& message) {
    setError(message);
    if (!xtrap::connectionLost()) {
        notify(QS_HOOK_FAILED, 0);
        return;
    }
    // The capture's own connection is gone; a fresh one still reaches the window when only this
    // connection was closed (the server itself may be alive).
    Display* spare = XOpenDisplay(m_displayName.c_str());
    if (spare == nullptr) {
        return;
    }
    Display* dead = m_display;
    xtrap::watch(spare);
    m_display = spare;
    m_noticeAtom = XInternAtom(spare, QS_HOOK_NOTICE_ATOM, False);
    xtrap::setConnectionLost(false);
    notify(QS_HOOK_FAILED, 0);
    XSync(spare, False);
    XCloseDisplay(spare);
    m_display = dead;
    xtrap::watch(dead);
    xtrap::setConnectionLost(true);
}

void X11Capture::abandonStroke() {
    if (!m_recorder.recording()) {
        return;
    }
    m_recorder.cancel();
    // The button is still down: end the active grab so its release goes where it belongs and
    // nothing stays held by the capture.
    XUngrabPointer(m_display, CurrentTime);
    XFlush(m_display);
}

bool X11Capture::buttonDown() {
    // The core pointer state has no bit for the side buttons; XInput 2 has one for every button.
    int pointer = 0;
    if (m_xiOpcode >= 0 && XIGetClientPointer(m_display, None, &pointer) != False) {
        Window root = 0;
        Window child = 0;
        double x = 0;
        double y = 0;
        XIButtonState buttons{};
        XIModifierState modifiers{};
        XIGroupState group{};
        if (XIQueryPointer(m_display, pointer, m_root, &root, &child, &x, &y, &x, &y, &buttons, &modifiers, &group) !=
            False) {
            const bool down = static_cast<int>(m_button) < buttons.mask_len * 8 && XIMaskIsSet(buttons.mask, m_button);
            XFree(buttons.mask);
            return down;
        }
    }
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(m_display, m_root, &root, &child, &x, &y, &x, &y, &mask);
    return m_button <= Button5 && (mask & (Button1Mask << (m_button - Button1))) != 0;
}

void X11Capture::applyOptions() {
    CaptureOptions wanted = requested();
    const bool retry = m_suspended && m_buttonLost;
    const bool regrab = retry || wanted.button != m_button ||
                        decidesAtPress() != (!wanted.excludedClasses.empty() || wanted.fullscreenPassThrough);
    if (!regrab) {
        m_current = wanted;
        return;
    }
    abandonStroke();
    replayClicks();
    if (m_suspended && !retry) {
        m_current = wanted;
        m_button = wanted.button;
        return;
    }
    if (!m_suspended) {
        releaseButton();
    }
    m_current = wanted;
    m_button = wanted.button;
    if (grabButton()) {
        m_suspended = false;
        m_buttonLost = false;
    } else {
        fail("Un autre programme tient ce bouton de la souris : la capture des gestes est impossible tant qu'il "
             "le garde.");
        m_suspended = true;
        m_buttonLost = true;
    }
}

void X11Capture::replayClicks() {
    if (m_pendingClicks == 0 || xtrap::connectionLost()) {
        return;
    }
    // The server is held from the look at the button to the grab taken back: no other
    // program's input can slip into the gap and reach the application instead of a stroke.
    XGrabServer(m_display);
    if (buttonDown()) {
        // A press injected while the button is down would be dropped and take the next
        // release with it: the clicks wait for that hold to end.
        XUngrabServer(m_display);
        XFlush(m_display);
        return;
    }
    // Without our grab the clicks go to the window under the pointer, and they cannot come
    // back to us as new strokes.
    if (!m_suspended) {
        XUngrabButton(m_display, m_button, AnyModifier, m_root);
    }
    for (; m_pendingClicks > 0; --m_pendingClicks) {
        XTestFakeButtonEvent(m_display, m_button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, m_button, False, CurrentTime);
    }
    xtrap::clearError();
    if (!m_suspended) {
        requestButton();
    }
    XUngrabServer(m_display);
    XSync(m_display, False);
    if (!m_suspended && (xtrap::lastError() != 0 || xtrap::connectionLost())) {
        releaseButton();
        fail("Un autre programme a pris le bouton droit de la souris : la capture des gestes est interrompue.");
        m_suspended = true;
        m_buttonLost = true;
    }
}

int X11Capture::msUntilHandOn() const {
    if (!holdPending()) {
        return -1;
    }
    const auto held =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_pressedAt);
    return static_cast<int>(std::max<std::int64_t>(0, m_current.holdToDragMs - held.count()));
}

void X11Capture::fakeButton(XDevice* device, unsigned button, bool pressed) {
    if (device != nullptr) {
        XTestFakeDeviceButtonEvent(m_display, device, button, pressed ? True : False, nullptr, 0, CurrentTime);
    } else {
        XTestFakeButtonEvent(m_display, button, pressed ? True : False, CurrentTime);
    }
}

void X11Capture::handOnHeldPress() {
    // The press was taken by the grab and the application never saw it. The server counts a
    // button down once whichever device holds it, so the press cannot simply be sent again: the
    // device that made it lets go, and presses anew where the hand first pressed, with our grab
    // out of the way. The button then belongs to the application under the pointer, and the
    // hand's own release later ends its drag. Without the device (no XInput 2, or a device
    // XTEST refuses) the server's test device stands in, which is right when that is what
    // pressed (remote desktops, scripted input) and otherwise at worst leaves the press taken.
    drainWatch();
    m_recorder.cancel();
    XDevice* device = nullptr;
    unsigned button = m_button;
    if (m_pressDevice > 0) {
        xtrap::clearError();
        device = XOpenDevice(m_display, static_cast<XID>(m_pressDevice));
        XSync(m_display, False);
        if (xtrap::lastError() != 0) {
            device = nullptr;
        }
        if (device != nullptr) {
            button = m_pressDetail;
        }
    }
    XGrabServer(m_display);
    xtrap::clearError();
    fakeButton(device, button, false);
    XSync(m_display, False);
    if (device != nullptr && xtrap::lastError() != 0) {
        // Refused for that device: the test device it is.
        XCloseDevice(m_display, device);
        device = nullptr;
        button = m_button;
        fakeButton(nullptr, button, false);
    }
    // The release ends the grab the press started; when it could not be let go, this does.
    XUngrabPointer(m_display, CurrentTime);
    if (!m_suspended) {
        XUngrabButton(m_display, m_button, AnyModifier, m_root);
    }
    XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, m_pressX, m_pressY);
    fakeButton(device, button, true);
    xtrap::clearError();
    if (!m_suspended) {
        requestButton();
    }
    XUngrabServer(m_display);
    XSync(m_display, False);
    const bool regrabbed = xtrap::lastError() == 0 && !xtrap::connectionLost();
    if (device != nullptr) {
        XCloseDevice(m_display, device);
    }
    if (!m_suspended && !regrabbed) {
        releaseButton();
        fail("Un autre programme a pris le bouton de la souris : la capture des gestes est interrompue.");
        m_suspended = true;
        m_buttonLost = true;
    }
}

void X11Capture::handleRawKey(const XIRawEvent& raw, bool pressed) {
    const KeySym sym = XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(raw.detail), 0, 0);
    Modifier modifier;
    if (sym == XK_Control_L || sym == XK_Control_R) {
        modifier = Modifier::Ctrl;
    } else if (sym == XK_Shift_L || sym == XK_Shift_R) {
        modifier = Modifier::Shift;
    } else {
        return;
    }
    const auto keycode = static_cast<std::uint32_t>(raw.detail);
    const KeyOutcome outcome =
        pressed ? m_keys.press(modifier, keycode, m_recorder.recording()) : m_keys.release(modifier, keycode);
    if (outcome.abandonStroke) {
        abandonStroke();
    }
    if (outcome.keyDown != 0) {
        notify(QS_HOOK_KEY_DOWN, outcome.keyDown);
    }
    if (outcome.keyUp != 0) {
        notify(QS_HOOK_KEY_UP, outcome.keyUp);
    }
}

void X11Capture::handle(XEvent& event) {
    switch (event.type) {
    case ButtonPress:
        m_releaseHeard = false;
        if (event.xbutton.button != m_button) {
            break;
        }
        if (decidesAtPress()) {
            // The grab holds the pointer until it is answered: at once, either way.
            const bool handOn =
                m_judge->leftAlone(event.xbutton.subwindow, m_current.excludedClasses, m_current.fullscreenPassThrough);
            XAllowEvents(m_display, handOn ? ReplayPointer : AsyncPointer, event.xbutton.time);
            XFlush(m_display);
            if (handOn) {
                m_recorder.cancel();
                break;
            }
        }
        // A press while a stroke is still open means its release never reached us: that stroke
        // is dropped and this press starts afresh.
        m_recorder.begin(event.xbutton.x_root, event.xbutton.y_root);
        m_pressedAt = std::chrono::steady_clock::now();
        m_pressX = event.xbutton.x_root;
        m_pressY = event.xbutton.y_root;
        break;
    case MotionNotify:
        m_recorder.add(event.xmotion.x_root, event.xmotion.y_root);
        break;
    case ButtonRelease:
        m_releaseHeard = false;
        if (event.xbutton.button != m_button || !m_recorder.recording()) {
            break;
        }
        m_recorder.add(event.xbutton.x_root, event.xbutton.y_root);
        if (m_recorder.finish()) {
            m_last.store(m_recorder.points());
            notify(QS_HOOK_KEY_DOWN, kStrokeCode);
        } else {
            // Replayed once every queued event is handled (run()), so that the press of a
            // click that follows at once is taken before the replay looks at the button.
            ++m_pendingClicks;
        }
        break;
    case GenericEvent:
        if (event.xcookie.extension == m_xiOpcode && XGetEventData(m_display, &event.xcookie) != False) {
            if (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease) {
                handleRawKey(*static_cast<const XIRawEvent*>(event.xcookie.data),
                             event.xcookie.evtype == XI_RawKeyPress);
            }
            XFreeEventData(m_display, &event.xcookie);
        }
        break;
    default:
        break;
    }
}

void X11Capture::apply(Command command) {
    switch (command) {
    case Command::Suspend:
        abandonStroke();
        replayClicks();
        if (!m_suspended) {
            releaseButton();
            m_suspended = true;
        }
        m_buttonLost = false;
        break;
    case Command::Resume:
        if (m_suspended) {
            if (grabButton()) {
                m_suspended = false;
                m_buttonLost = false;
                setError({});
            } else {
                m_buttonLost = true;
                fail("Un autre programme tient le bouton droit de la souris : la capture des gestes ne peut "
                     "pas reprendre.");
            }
        }
        break;
    case Command::Options:
        applyOptions();
        break;
    case Command::Quit:
        m_quit = true;
        break;
    }
}

void X11Capture::drainWatch() {
    if (m_watch == nullptr) {
        return;
    }
    while (!xtrap::connectionLost() && XPending(m_watch) > 0) {
        XEvent event;
        XNextEvent(m_watch, &event);
        if (event.type != GenericEvent || event.xcookie.extension != m_watchOpcode) {
            continue;
        }
        // A release of the stroke before that comes in late only costs this stroke its
        // gathering, until the main connection delivers the next button event.
        if (event.xcookie.evtype == XI_RawButtonRelease && m_recorder.recording()) {
            m_releaseHeard = true;
        }
        if (event.xcookie.evtype == XI_RawButtonPress && XGetEventData(m_watch, &event.xcookie) != False) {
            // The raw button is the device's own number, before the server's button map.
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            if (static_cast<unsigned>(raw->detail) == m_button) {
                m_pressDevice = raw->sourceid;
                m_pressDetail = static_cast<unsigned>(raw->detail);
            }
            XFreeEventData(m_watch, &event.xcookie);
        }
    }
}

bool X11Capture::waitWhileDrawing() {
    // Only the release and the commands wake the thread here; the motion that arrives in the
    // meantime is taken in one go afterwards.
    pollfd fds[2] = {{ConnectionNumber(m_watch), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int hold = msUntilHandOn();
    if (poll(fds, 2, hold >= 0 && hold < kDrawBatchMs ? hold : kDrawBatchMs) < 0 && errno != EINTR) {
        return false;
    }
    if ((fds[0].revents & POLLIN) != 0) {
        drainWatch();
    }
    if ((fds[1].revents & POLLIN) != 0) {
        runCommands();
    }
    return true;
}

void X11Capture::runCommands() {
    char drain[64];
    while (read(m_wake[0], drain, sizeof drain) > 0) {
    }
    std::deque<std::pair<std::uint64_t, Command>> commands;
    {
        const std::lock_guard lock(m_mutex);
        commands.swap(m_commands);
    }
    for (const auto& [id, command] : commands) {
        apply(command);
        done(id);
    }
}

void X11Capture::run() {
    openWatch();
    const char* waitRefused = "La capture des gestes s'est arrêtée (attente refusée par le système).";
    bool gathering = false;
    while (!m_quit) {
        // Every queued event at each wake-up, the socket read once per batch rather than once
        // per event: while drawing, a batch is a whole stretch of motion.
        int taken = 0;
        for (int n = 0; !xtrap::connectionLost() && (n = XEventsQueued(m_display, QueuedAfterReading)) > 0;) {
            taken += n;
            for (; n > 0; --n) {
                XEvent event;
                XNextEvent(m_display, &event);
                handle(event);
            }
        }
        if (xtrap::connectionLost()) {
            fail("La connexion au serveur X est perdue : la capture des gestes est arrêtée.");
            break;
        }
        if (msUntilHandOn() == 0) {
            handOnHeldPress();
        }
        replayClicks();
        if (XEventsQueued(m_display, QueuedAlready) > 0) {
            continue;
        }
        // Gathering goes on while motion keeps coming; a pause in it, or a release heard, and
        // the thread waits on the main connection again, woken by its next event.
        gathering = m_watch != nullptr && m_recorder.recording() && !m_releaseHeard && (taken > 0 || !gathering);
        if (gathering) {
            if (!waitWhileDrawing()) {
                fail(waitRefused);
                break;
            }
            continue;
        }
        pollfd fds[3] = {{ConnectionNumber(m_display), POLLIN, 0},
                         {m_wake[0], POLLIN, 0},
                         {m_watch != nullptr ? ConnectionNumber(m_watch) : -1, POLLIN, 0}};
        int timeout = m_pendingClicks > 0 ? kReplayRetryMs : -1;
        if (const int hold = msUntilHandOn(); hold >= 0 && (timeout < 0 || hold < timeout)) {
            timeout = hold;
        }
        if (poll(fds, 3, timeout) < 0 && errno != EINTR) {
            fail(waitRefused);
            break;
        }
        if ((fds[2].revents & POLLIN) != 0) {
            drainWatch();
        }
        if ((fds[1].revents & POLLIN) != 0) {
            runCommands();
        }
    }
    // Clicks still waiting reach their application before capture ends.
    replayClicks();
    closeDisplay();
    end();
}

bool X11Capture::post(Command command) {
    return postAndWait(command, [this](Command posted, std::uint64_t id) {
        m_commands.emplace_back(id, posted);
        const char byte = 1;
        // The pipe is non-blocking: when it is full the thread is already due to wake up.
        [[maybe_unused]] const auto written = write(m_wake[1], &byte, 1);
        return true;
    });
}

bool X11Capture::begin(std::uint32_t window) {
    if (!open(window)) {
        return false;
    }
    m_thread = std::thread([this] { run(); });
    // Named so that its share shows in top -H and the capture benchmark can find it.
    pthread_setname_np(m_thread.native_handle(), "qs-capture");
    return true;
}

void X11Capture::releaseResources() {
    for (int& fd : m_wake) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

Capture& theCapture() {
    static Capture capture(
        [](LastStroke& last) -> std::unique_ptr<CaptureThread> { return std::make_unique<X11Capture>(last); });
    return capture;
}

} // namespace qs::hook

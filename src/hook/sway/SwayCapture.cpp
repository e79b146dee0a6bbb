#include "hook/sway/SwayCapture.h"

#include "hook/include/QuillstormHook.h"
#include "hook/sway/SwayTree.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

namespace qs::hook::sway {

namespace {

constexpr const char* kPressCommand = "nop quillstorm-gesture-press";
constexpr const char* kReleaseCommand = "nop quillstorm-gesture-release";

// One capture per sway session: a second one would take the bindings of the first.
std::string lockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    return folder + "/quillstorm-capture-" + std::to_string(std::hash<std::string>{}(SwaySocketPath())) + ".lock";
}

} // namespace

std::string SwayButtonName(unsigned xButton) {
    return wayland::EvdevButton(xButton) != 0 ? "button" + std::to_string(xButton) : std::string();
}

SwayCapture::SwayCapture(Notify notify) : m_notify(std::move(notify)) {}

SwayCapture::~SwayCapture() {
    stop();
}

bool SwayCapture::start() {
    if (m_thread.joinable()) {
        if (!ended()) {
            setError("La capture des gestes est déjà démarrée.");
            return false;
        }
        stop();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ended = false;
        m_error.clear();
        m_posted = m_done = 0;
        m_queue.clear();
    }
    std::string error;
    const std::string socket = SwaySocketPath();
    m_lock = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0 || flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        closeAll();
        setError("Une autre capture des gestes tourne déjà dans cette session sway.");
        return false;
    }
    m_overlay = std::make_unique<wayland::PointerOverlay>(static_cast<wayland::PointerOverlay::Listener&>(*this));
    std::string reply;
    if (!m_commands.open(socket, error) || !m_events.open(socket, error) || !m_overlay->connect(error)) {
        closeAll();
        setError(error);
        return false;
    }
    if (!m_events.request(SwayIpc::kSubscribe, R"(["binding"])", reply) ||
        !QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object().value(QLatin1String("success")).toBool()) {
        closeAll();
        setError("sway refuse de dire à la capture quand ses raccourcis servent.");
        return false;
    }
    liftStaleBindings();
    m_current = m_options;
    m_suspended = false;
    m_quit = false;
    m_press = Press::None;
    if (!bind(m_current.button, error)) {
        closeAll();
        setError(error);
        return false;
    }
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
    pthread_setname_np(m_thread.native_handle(), "qs-capture");
    return true;
}

void SwayCapture::stop() {
    if (m_thread.joinable()) {
        postAndWait(Command::Quit, [this](Command c, std::uint64_t id) {
            m_queue.emplace_back(id, c);
            return eventfd_write(m_wake, 1) == 0;
        });
        m_thread.join();
    }
    closeAll();
}

void SwayCapture::closeAll() {
    m_overlay.reset();
    m_commands.close();
    m_events.close();
    m_boundButton = 0;
    if (m_wake >= 0) {
        ::close(m_wake);
        m_wake = -1;
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

void SwayCapture::suspend(bool suspended) {
    if (running()) {
        postAndWait(suspended ? Command::Suspend : Command::Resume, [this](Command c, std::uint64_t id) {
            m_queue.emplace_back(id, c);
            return eventfd_write(m_wake, 1) == 0;
        });
    }
}

bool SwayCapture::setOptions(const CaptureOptions& options) {
    m_options = options;
    request(options);
    if (!running()) {
        return true;
    }
    setError({});
    postAndWait(Command::Options, [this](Command c, std::uint64_t id) {
        m_queue.emplace_back(id, c);
        return eventfd_write(m_wake, 1) == 0;
    });
    return error().empty();
}

std::optional<StrokePoint> SwayCapture::lastPointer() const {
    const std::lock_guard lock(m_mutex);
    return m_pointer;
}

void SwayCapture::setPointer(StrokePoint p) {
    const std::lock_guard lock(m_mutex);
    m_pointer = p;
}

bool SwayCapture::bind(unsigned button, std::string& error) {
    const std::string name = SwayButtonName(button);
    if (name.empty()) {
        error = "sway ne sait pas réserver le bouton " + std::to_string(button) + ".";
        return false;
    }
    // --no-warn: a binding of the user's own on that button is replaced for as long as the
    // capture runs, without a warning bar; it is read first, to be given back at the end.
    if (m_userButton != name) {
        m_user = readUserBindings(name);
        m_userButton = name;
    }
    writeMarker(BoundMarker(name));
    if (!m_commands.command("bindsym --no-warn --whole-window " + name + " " + kPressCommand +
                                "; bindsym --no-warn --whole-window --release " + name + " " + kReleaseCommand,
                            error)) {
        error = "sway refuse de réserver le bouton " + std::to_string(button) + " aux gestes : " + error;
        m_boundButton = button;
        giveBack();
        return false;
    }
    m_boundButton = button;
    return true;
}

void SwayCapture::unbind() {
    const std::string name = SwayButtonName(m_boundButton);
    if (name.empty()) {
        return;
    }
    std::string ignored;
    m_commands.command("unbindsym --whole-window " + name + "; unbindsym --whole-window --release " + name, ignored);
    m_boundButton = 0;
}

void SwayCapture::giveBack() {
    const std::string name = SwayButtonName(m_boundButton);
    unbind();
    if (!name.empty()) {
        restoreUserBindings(name);
    }
    m_userButton.clear();
    m_user = {};
    writeMarker({});
}

UserBindings SwayCapture::readUserBindings(const std::string& buttonName) {
    std::string reply;
    if (!m_commands.request(SwayIpc::kGetConfig, {}, reply)) {
        return {};
    }
    const QJsonObject config = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
    return UserButtonBindings(config.value(QLatin1String("config")).toString().toStdString(), buttonName);
}

void SwayCapture::restoreUserBindings(const std::string& buttonName) {
    std::string commands;
    for (const bool release : {false, true}) {
        const std::string restore = RestoreCommand(buttonName, release, release ? m_user.release : m_user.press);
        if (!restore.empty()) {
            commands += (commands.empty() ? "" : "; ") + restore;
        }
    }
    std::string ignored;
    if (!commands.empty()) {
        m_commands.command(commands, ignored);
    }
}

// A capture that was killed left its bindings in sway, which would take the button from the
// user even with no capture running and hide their own binding of it: its lock file, which
// this start now holds, still says which button it had bound.
void SwayCapture::liftStaleBindings() {
    std::string marker(64, '\0');
    const ssize_t n = ::pread(m_lock, marker.data(), marker.size(), 0);
    marker.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string stale = BoundButtonOf(marker);
    if (stale.empty()) {
        return;
    }
    std::string ignored;
    m_commands.command("unbindsym --whole-window " + stale + "; unbindsym --whole-window --release " + stale, ignored);
    m_user = readUserBindings(stale);
    restoreUserBindings(stale);
    m_user = {};
    writeMarker({});
}

void SwayCapture::writeMarker(const std::string& text) {
    if (m_lock < 0) {
        return;
    }
    if (::ftruncate(m_lock, 0) != 0 || text.empty()) {
        return;
    }
    // A marker that cannot be written only costs the clean-up after a kill.
    [[maybe_unused]] const ssize_t written = ::pwrite(m_lock, text.data(), text.size(), 0);
}

void SwayCapture::overlayEntered(std::int32_t x, std::int32_t y) {
    m_overlayEvents.push_back({OverlayEvent::Kind::Entered, x, y});
}

void SwayCapture::overlayMoved(std::int32_t x, std::int32_t y) {
    m_overlayEvents.push_back({OverlayEvent::Kind::Moved, x, y});
}

void SwayCapture::overlayButton(std::uint32_t button, bool pressed) {
    m_overlayEvents.push_back({OverlayEvent::Kind::Button, 0, 0, button, pressed});
}

int SwayCapture::msUntilHold() const {
    if (m_current.holdToDragMs <= 0 || m_press != Press::Drawing || m_recorder.moved()) {
        return -1;
    }
    const auto held =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_pressedAt).count();
    return static_cast<int>(std::max<long long>(0, m_current.holdToDragMs - held));
}

void SwayCapture::run() {
    while (!m_quit) {
        if (!m_overlay->beforePoll()) {
            fail("Le compositeur Wayland a fermé la connexion de la capture des gestes.");
            break;
        }
        std::array<pollfd, 3> fds{{{m_overlay->fd(), POLLIN, 0}, {m_events.fd(), POLLIN, 0}, {m_wake, POLLIN, 0}}};
        const int timeout = m_overlayEvents.empty() ? msUntilHold() : 0;
        const int n = poll(fds.data(), fds.size(), timeout);
        if (n < 0 && errno != EINTR) {
            m_overlay->afterPoll(false);
            fail("La capture des gestes s'est arrêtée (attente refusée par le système).");
            break;
        }
        if (!m_overlay->afterPoll(n > 0 && (fds[0].revents & POLLIN) != 0)) {
            fail("Le compositeur Wayland a fermé la connexion de la capture des gestes.");
            break;
        }
        std::vector<OverlayEvent> events;
        events.swap(m_overlayEvents);
        for (const OverlayEvent& event : events) {
            handleOverlay(event);
        }
        if (n > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            std::uint32_t type = 0;
            std::string payload;
            if (!m_events.read(type, payload)) {
                fail("sway a fermé la connexion de la capture des gestes.");
                break;
            }
            if (type == SwayIpc::kBindingEvent) {
                handleBinding(payload);
            }
        }
        if (n > 0 && (fds[2].revents & POLLIN) != 0) {
            runCommands();
        }
        if (msUntilHold() == 0) {
            m_recorder.cancel();
            m_press = Press::None;
            handOn(true);
        }
    }
    if (m_press != Press::None) {
        m_overlay->hide();
    }
    giveBack();
    m_overlay->sync();
    end();
}

void SwayCapture::runCommands() {
    eventfd_t drained = 0;
    eventfd_read(m_wake, &drained);
    std::deque<std::pair<std::uint64_t, Command>> commands;
    {
        const std::lock_guard lock(m_mutex);
        commands.swap(m_queue);
    }
    for (const auto& [id, command] : commands) {
        apply(command);
        done(id);
    }
}

void SwayCapture::apply(Command command) {
    std::string error;
    switch (command) {
    case Command::Quit:
        m_quit = true;
        break;
    case Command::Suspend:
        if (m_press != Press::None) {
            m_recorder.cancel();
            m_press = Press::None;
            m_overlay->hide();
        }
        m_suspended = true;
        giveBack();
        break;
    case Command::Resume:
        m_suspended = false;
        if (m_boundButton == 0 && !bind(m_current.button, error)) {
            setError(error);
        }
        break;
    case Command::Options: {
        const CaptureOptions wanted = requested();
        if (wanted.button != m_current.button) {
            if (m_press != Press::None) {
                m_recorder.cancel();
                m_press = Press::None;
                m_overlay->hide();
            }
            if (!m_suspended) {
                giveBack();
                if (!bind(wanted.button, error)) {
                    setError(error);
                }
            }
        }
        m_current = wanted;
        break;
    }
    }
}

void SwayCapture::handleBinding(const std::string& payload) {
    const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromStdString(payload)).object();
    const std::string command =
        event.value(QLatin1String("binding")).toObject().value(QLatin1String("command")).toString().toStdString();
    if (command == kPressCommand) {
        if (m_press == Press::None && !m_suspended) {
            std::string reply;
            const QJsonObject tree =
                m_commands.request(SwayIpc::kGetTree, {}, reply) ? ParseTree(reply) : QJsonObject();
            // sway 1.7 gives a fullscreen window the pointer over any overlay: no stroke can be
            // drawn there, and the press is the window's.
            if (FullscreenOnFocusedOutput(tree)) {
                handOn(true);
                return;
            }
            m_press = Press::Waiting;
            m_pressedAt = std::chrono::steady_clock::now();
            m_overlay->show();
        }
    } else if (command == kReleaseCommand) {
        // Released before the overlay lay under the pointer.
        if (m_press != Press::None) {
            finish();
        }
    }
}

void SwayCapture::handleOverlay(const OverlayEvent& event) {
    switch (event.kind) {
    case OverlayEvent::Kind::Entered:
        onEntered(event.x, event.y);
        break;
    case OverlayEvent::Kind::Moved:
        if (m_press == Press::Drawing) {
            const StrokePoint p{event.x + m_origin.x, event.y + m_origin.y};
            m_recorder.add(p.x, p.y);
            setPointer(p);
        }
        break;
    case OverlayEvent::Kind::Button:
        if (!event.pressed && event.button == wayland::EvdevButton(m_current.button) && m_press != Press::None) {
            finish();
        }
        break;
    }
}

void SwayCapture::onEntered(std::int32_t x, std::int32_t y) {
    if (m_press != Press::Waiting) {
        return;
    }
    std::string reply;
    QJsonObject tree;
    if (m_commands.request(SwayIpc::kGetTree, {}, reply)) {
        tree = ParseTree(reply);
    }
    // The overlay covers the focused output; its pixels start at that output's corner.
    const SwayRect output = FocusedOutputRect(tree).value_or(SwayRect{});
    m_origin = {output.x, output.y};
    const StrokePoint p{x + m_origin.x, y + m_origin.y};
    setPointer(p);
    const std::optional<SwayWindow> under = WindowAt(tree, p.x, p.y);
    if (under && KeepsButton(*under, m_current.excludedClasses, m_current.fullscreenPassThrough)) {
        m_press = Press::None;
        handOn(true);
        return;
    }
    m_recorder.begin(p.x, p.y);
    m_press = Press::Drawing;
}

void SwayCapture::finish() {
    const bool drawing = m_press == Press::Drawing;
    m_press = Press::None;
    if (drawing && m_recorder.finish()) {
        m_overlay->hide();
        m_last.store(m_recorder.points());
        m_notify(QS_HOOK_KEY_DOWN, 67);
        return;
    }
    m_recorder.cancel();
    handOn(false);
}

void SwayCapture::handOn(bool held) {
    const std::uint32_t button = wayland::EvdevButton(m_current.button);
    const unsigned bound = m_boundButton;
    unbind();
    if (held) {
        // sway counts the user's press, which its binding took, as a button held: released here
        // over the overlay, so that the press handed on below starts the application's own
        // hold, which the user's release then ends.
        m_overlay->sendButton(button, false);
    }
    m_overlay->hide();
    m_overlay->sync();
    // Without a motion sway would look for the window under the pointer only at the next one.
    m_overlay->nudge();
    m_overlay->sendButton(button, true);
    if (!held) {
        m_overlay->sendButton(button, false);
    }
    m_overlay->sync();
    std::string error;
    if (bound != 0 && !m_suspended && !bind(bound, error)) {
        fail(error);
    }
}

void SwayCapture::fail(const std::string& message) {
    setError(message);
    m_quit = true;
    m_notify(QS_HOOK_FAILED, 0);
}

} // namespace qs::hook::sway

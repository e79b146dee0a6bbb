#include "GestureEffect.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QMouseEvent>

namespace qs::kwin {

namespace {

constexpr const char* kProgramName = "org.quillstorm.Quillstorm.Capture";
constexpr const char* kEffectPath = "/org/quillstorm/Gestures";
constexpr const char* kProgramPath = "/org/quillstorm/Capture";
constexpr const char* kProgramInterface = "org.quillstorm.Capture";

Qt::MouseButton qtButton(int xButton) {
    switch (xButton) {
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    case 8:
        return Qt::BackButton;
    case 9:
        return Qt::ForwardButton;
    default:
        return Qt::NoButton;
    }
}

int xButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::MiddleButton:
        return 2;
    case Qt::BackButton:
        return 8;
    case Qt::ForwardButton:
        return 9;
    default:
        return 3;
    }
}

} // namespace

GestureEffect::GestureEffect() {
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (m_drawing && !m_recorder.moved()) {
            m_recorder.cancel();
            m_drawing = false;
            KWin::effects->stopMouseInterception(this);
            handOn(true);
        }
    });
    QDBusConnection::sessionBus().registerObject(QString::fromLatin1(kEffectPath), this,
                                                 QDBusConnection::ExportScriptableSlots);
}

GestureEffect::~GestureEffect() {
    disarm();
    QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(kEffectPath));
}

bool GestureEffect::fromPeer() {
    if (!calledFromDBus()) {
        return false;
    }
    if (!m_peer.isEmpty() && message().service() == m_peer) {
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only the program that started the capture may steer it"));
    return false;
}

bool GestureEffect::Start(int button, const QStringList& excludedClasses, bool fullscreenPassThrough, int holdMs) {
    if (!calledFromDBus()) {
        return false;
    }
    const QString caller = message().service();
    if (caller != m_peer) {
        // Only the program's own connection: the one that owns its bus name. Asked of the bus
        // once a start, the bus answering at once.
        const QString owner = connection().interface()->serviceOwner(QString::fromLatin1(kProgramName)).value();
        if (owner.isEmpty() || owner != caller) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the caller does not own ") + kProgramName);
            return false;
        }
        disarm();
        m_peer = caller;
        // A program that ends without a word (killed, crashed) leaves no button taken.
        m_peerWatch =
            std::make_unique<QDBusServiceWatcher>(m_peer, connection(), QDBusServiceWatcher::WatchForUnregistration);
        connect(m_peerWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            disarm();
            m_peer.clear();
            m_peerWatch.reset();
        });
    }
    const Qt::MouseButton wanted = qtButton(button);
    if (wanted == Qt::NoButton) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such gesture button"));
        return false;
    }
    m_excluded = excludedClasses;
    m_fullscreenPassThrough = fullscreenPassThrough;
    m_hold.setInterval(holdMs > 0 ? holdMs : 0);
    if (wanted != m_button || m_shortcut == nullptr) {
        disarm();
        m_button = wanted;
        m_suspended = false;
        m_handingOn = false;
        arm();
    }
    return true;
}

void GestureEffect::Suspend() {
    if (fromPeer()) {
        m_suspended = true;
        disarm();
    }
}

void GestureEffect::Resume() {
    if (fromPeer()) {
        m_suspended = false;
        m_handingOn = false;
        arm();
    }
}

void GestureEffect::Rearm() {
    if (fromPeer()) {
        m_handingOn = false;
        arm();
    }
}

void GestureEffect::Stop() {
    if (fromPeer()) {
        disarm();
        m_peer.clear();
        m_peerWatch.reset();
    }
}

void GestureEffect::arm() {
    if (m_shortcut != nullptr || m_peer.isEmpty() || m_suspended || m_handingOn) {
        return;
    }
    m_shortcut = new QAction(this);
    m_shortcut->setObjectName(QStringLiteral("quillstorm-gesture"));
    connect(m_shortcut, &QAction::triggered, this, &GestureEffect::pressed);
    KWin::effects->registerPointerShortcut(Qt::NoModifier, m_button, m_shortcut);
}

void GestureEffect::disarm() {
    if (m_drawing) {
        m_drawing = false;
        m_recorder.cancel();
        m_hold.stop();
        KWin::effects->stopMouseInterception(this);
    }
    // KWin forgets a pointer shortcut whose action is gone.
    delete m_shortcut;
    m_shortcut = nullptr;
}

void GestureEffect::pressed() {
    if (m_drawing || m_peer.isEmpty()) {
        return;
    }
    const QPoint at = KWin::effects->cursorPos();
    if (keepsButton(at)) {
        handOn(true);
        return;
    }
    m_drawing = true;
    m_recorder.begin(at.x(), at.y());
    KWin::effects->startMouseInterception(this, Qt::ArrowCursor);
    if (m_hold.interval() > 0) {
        m_hold.start();
    }
}

void GestureEffect::windowInputMouseEvent(QEvent* event) {
    if (!m_drawing) {
        return;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        m_recorder.add(mouse->globalPos().x(), mouse->globalPos().y());
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == m_button) {
            finish();
        }
        break;
    default:
        break;
    }
}

void GestureEffect::finish() {
    m_drawing = false;
    m_hold.stop();
    KWin::effects->stopMouseInterception(this);
    if (!m_recorder.finish()) {
        handOn(false);
        return;
    }
    QList<int> xy;
    for (const hook::StrokePoint& p : m_recorder.points()) {
        xy << p.x << p.y;
    }
    send(QStringLiteral("Stroke"), {QVariant::fromValue(xy)});
}

void GestureEffect::handOn(bool held) {
    // Lifted until the program has sent the press, or the shortcut would take it again.
    m_handingOn = true;
    disarm();
    send(QStringLiteral("HandOn"), {xButton(m_button), held});
}

void GestureEffect::send(const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_peer, QString::fromLatin1(kProgramPath),
                                                       QString::fromLatin1(kProgramInterface), method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    QDBusConnection::sessionBus().send(call);
}

bool GestureEffect::keepsButton(const QPoint& at) const {
    const KWin::EffectWindowList windows = KWin::effects->stackingOrder();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const KWin::EffectWindow* w = *it;
        if (w->isDeleted() || w->isMinimized() || !w->isOnCurrentDesktop() || !w->isVisible() ||
            !w->frameGeometry().contains(at)) {
            continue;
        }
        if (m_fullscreenPassThrough && w->isFullScreen()) {
            return true;
        }
        // "instance class" for X11 windows; a Wayland window's app id stands in both places.
        const QStringList names = w->windowClass().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            if (m_excluded.contains(name)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace qs::kwin

KWIN_EFFECT_FACTORY_SUPPORTED(qs::kwin::GestureEffect, "metadata.json", return qs::kwin::GestureEffect::supported();)

#include "GestureEffect.moc"

#include "platform/gnome/GnomeHookLibrary.h"

#include "platform/ApplicationId.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>

#include <algorithm>

namespace qs::gnome {

GnomeHookLibrary::GnomeHookLibrary(ShellExtension& shell, QObject* parent)
    : QObject(parent), m_shell(shell),
      m_ownName(QString::fromLatin1(kApplicationId), shell.bus(), QDBusServiceWatcher::WatchForRegistration),
      m_shellName(QString::fromLatin1(kShellService), shell.bus(), QDBusServiceWatcher::WatchForOwnerChange) {
    // The extension speaks only to the holder of the program's name, which the start takes after
    // the capture: the capture is asked for again once the name is ours.
    connect(&m_ownName, &QDBusServiceWatcher::serviceRegistered, this, [this] { tellExtension(); });
    connect(&m_shellName, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { m_shellOwner = owner; });
}

GnomeHookLibrary::~GnomeHookLibrary() {
    EndHook();
}

bool GnomeHookLibrary::InitHook(HookSink& sink, std::uint64_t) {
    if (m_sink != nullptr) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    QDBusConnection& bus = m_shell.bus();
    if (!bus.isConnected()) {
        m_error = "pas de bus de session D-Bus pour joindre GNOME Shell";
        return false;
    }
    const QString path = QString::fromLatin1(kExtensionPath);
    const QString interface = QString::fromLatin1(kExtensionInterface);
    bus.connect(QString(), path, interface, QStringLiteral("Stroke"), this, SLOT(onStroke(QDBusMessage)));
    bus.connect(QString(), path, interface, QStringLiteral("Ready"), this, SLOT(onReady(QDBusMessage)));
    if (bus.interface() != nullptr) {
        m_shellOwner = bus.interface()->serviceOwner(QString::fromLatin1(kShellService)).value();
    }
    m_sink = &sink;
    m_error.clear();
    tellExtension();
    return true;
}

void GnomeHookLibrary::DLL_STOP(std::int32_t flag) {
    m_suspended = flag != 0;
    tellExtension();
}

void GnomeHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    count = 0;
    if (first == nullptr) {
        return;
    }
    const std::size_t n = std::min<std::size_t>(m_last.size(), kHookMaxPoints);
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = {m_last[i].x, m_last[i].y};
    }
    count = static_cast<std::int32_t>(n);
}

void GnomeHookLibrary::EndHook() {
    if (m_sink == nullptr) {
        return;
    }
    m_sink = nullptr;
    QDBusConnection& bus = m_shell.bus();
    const QString path = QString::fromLatin1(kExtensionPath);
    const QString interface = QString::fromLatin1(kExtensionInterface);
    bus.disconnect(QString(), path, interface, QStringLiteral("Stroke"), this, SLOT(onStroke(QDBusMessage)));
    bus.disconnect(QString(), path, interface, QStringLiteral("Ready"), this, SLOT(onReady(QDBusMessage)));
    (void)m_shell.setCapture(false, m_button);
}

bool GnomeHookLibrary::setOptions(const HookOptions& options) {
    if (options.button != 2 && options.button != 3 && options.button != 8 && options.button != 9) {
        m_error = "bouton du geste inconnu : " + std::to_string(options.button);
        return false;
    }
    if (options.holdToDragMs != 0 && (options.holdToDragMs < 100 || options.holdToDragMs > 2000)) {
        m_error = "durée de maintien hors de 100 à 2000 ms : " + std::to_string(options.holdToDragMs);
        return false;
    }
    if (options.button != m_button) {
        m_button = options.button;
        tellExtension();
    }
    return true;
}

void GnomeHookLibrary::tellExtension() {
    if (m_sink == nullptr) {
        return;
    }
    // Refused while the program's name is not yet ours, or with no extension: asked again then.
    (void)m_shell.setCapture(!m_suspended, m_button);
}

bool GnomeHookLibrary::fromShell(const QDBusMessage& message) {
    return !m_shellOwner.isEmpty() && message.service() == m_shellOwner;
}

void GnomeHookLibrary::onReady(const QDBusMessage& message) {
    if (fromShell(message)) {
        tellExtension();
    }
}

void GnomeHookLibrary::onStroke(const QDBusMessage& message) {
    if (m_sink == nullptr || m_suspended || !fromShell(message) || message.arguments().size() != 1) {
        return;
    }
    // The points as every capture keeps them: at most 501, the whole shape, first and last exact.
    hook::StrokeRecorder recorder;
    const QDBusArgument in = message.arguments().constFirst().value<QDBusArgument>();
    bool first = true;
    in.beginArray();
    while (!in.atEnd()) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        in.beginStructure();
        in >> x >> y;
        in.endStructure();
        if (first) {
            recorder.begin(x, y);
            first = false;
        } else {
            recorder.add(x, y);
        }
    }
    in.endArray();
    if (first || !recorder.finish()) {
        return;
    }
    m_last = recorder.points();
    m_sink->hookKeyDown(hookkey::kStroke);
}

} // namespace qs::gnome

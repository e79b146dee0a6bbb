#include "platform/x11/X11HookLibrary.h"

#include "hook/include/QuillstormHook.h"
#include "platform/HookOptionsRecord.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <xcb/xcb.h>

namespace qs::x11 {

struct X11HookLibrary::Library {
    void* handle = nullptr;
    decltype(&::InitHook) initHook = nullptr;
    decltype(&::DLL_STOP) stop = nullptr;
    decltype(&::ENVOIS_BUF_TMP) fetch = nullptr;
    decltype(&::EndHook) endHook = nullptr;
    decltype(&::QsHookLastError) lastError = nullptr;
    // Absent from a library older than the options.
    decltype(&::QsHookSetOptions) setOptions = nullptr;
    bool started = false;
};

// Runs on the user-interface thread inside Qt's X event processing. It only queues the notice:
// the main window's key handlers run nested event loops, which must not start from in here.
class X11HookLibrary::NoticeFilter final : public QAbstractNativeEventFilter {
public:
    NoticeFilter(X11HookLibrary& owner, xcb_window_t window, xcb_atom_t atom)
        : m_owner(&owner), m_window(window), m_atom(atom) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != m_window || client->type != m_atom || client->format != 32) {
            return false;
        }
        const long kind = static_cast<std::int32_t>(client->data.data32[0]);
        const long code = static_cast<std::int32_t>(client->data.data32[1]);
        QPointer<X11HookLibrary> owner = m_owner;
        QMetaObject::invokeMethod(
            m_owner,
            [owner, kind, code] {
                if (owner) {
                    owner->deliver(kind, code);
                }
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    X11HookLibrary* m_owner;
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

X11HookLibrary::X11HookLibrary(QString libraryPath, QObject* parent)
    : QObject(parent), m_path(libraryPath.isEmpty() ? defaultLibraryPath() : std::move(libraryPath)) {}

X11HookLibrary::~X11HookLibrary() {
    EndHook();
}

QString X11HookLibrary::defaultLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libQuillstorm.so"));
}

bool X11HookLibrary::load() {
    if (m_library) {
        return true;
    }
    // The library is never unloaded: it leaves Xlib error handlers in the process.
    void* handle = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        m_error = "La bibliothèque de capture " + m_path.toStdString() +
                  " ne se charge pas : " + (why != nullptr ? why : "raison inconnue") + ".";
        return false;
    }
    auto library = std::make_unique<Library>();
    library->handle = handle;
    const auto find = [handle](const char* name) { return dlsym(handle, name); };
    library->initHook = reinterpret_cast<decltype(&::InitHook)>(find("InitHook"));
    library->stop = reinterpret_cast<decltype(&::DLL_STOP)>(find("DLL_STOP"));
    library->fetch = reinterpret_cast<decltype(&::ENVOIS_BUF_TMP)>(find("ENVOIS_BUF_TMP"));
    library->endHook = reinterpret_cast<decltype(&::EndHook)>(find("EndHook"));
    library->lastError = reinterpret_cast<decltype(&::QsHookLastError)>(find("QsHookLastError"));
    library->setOptions = reinterpret_cast<decltype(&::QsHookSetOptions)>(find("QsHookSetOptions"));
    if (library->initHook == nullptr || library->stop == nullptr || library->fetch == nullptr ||
        library->endHook == nullptr || library->lastError == nullptr) {
        m_error = "La bibliothèque de capture " + m_path.toStdString() +
                  " n'est pas celle de Quillstorm (fonctions manquantes).";
        return false;
    }
    m_library = std::move(library);
    return true;
}

std::string X11HookLibrary::libraryError() const {
    std::array<char, 1024> buffer{};
    m_library->lastError(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    return buffer.data();
}

bool X11HookLibrary::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    if (m_library && m_library->started) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    if (!load()) {
        return false;
    }
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        m_error = "La capture des gestes demande un bureau X11 (plate-forme Qt « xcb »).";
        return false;
    }
    if (mainWindow == 0 || mainWindow > 0xffffffffU) {
        m_error = "La capture des gestes a reçu une fenêtre invalide.";
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const char* name = QS_HOOK_NOTICE_ATOM;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) {
        m_error = "La connexion de Qt au serveur X ne répond pas : la capture des gestes est impossible.";
        return false;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);

    const auto window = static_cast<std::uint32_t>(mainWindow);
    m_filter = std::make_unique<NoticeFilter>(*this, window, atom);
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
    m_sink = &sink;
    if (m_library->initHook(window) == 0) {
        m_error = libraryError();
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
        m_filter.reset();
        m_sink = nullptr;
        return false;
    }
    m_library->started = true;
    m_error.clear();
    return true;
}

void X11HookLibrary::DLL_STOP(std::int32_t flag) {
    if (m_library && m_library->started) {
        m_library->stop(flag);
    }
}

void X11HookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    count = 0;
    if (!m_library || first == nullptr) {
        return;
    }
    static_assert(sizeof(HookPoint) == sizeof(QsHookPoint) && kHookMaxPoints == QS_HOOK_MAX_POINTS);
    std::array<QsHookPoint, QS_HOOK_MAX_POINTS> points{};
    std::int32_t n = 0;
    m_library->fetch(points.data(), &n);
    n = std::clamp<std::int32_t>(n, 0, kHookMaxPoints);
    for (std::int32_t i = 0; i < n; ++i) {
        first[i] = {points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y};
    }
    count = n;
}

void X11HookLibrary::EndHook() {
    if (m_filter) {
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
        m_filter.reset();
    }
    m_sink = nullptr;
    if (m_library && m_library->started) {
        m_library->endHook();
        m_library->started = false;
    }
}

bool X11HookLibrary::setOptions(const HookOptions& options) {
    if (!load()) {
        return false;
    }
    if (m_library->setOptions == nullptr) {
        m_error = "La bibliothèque de capture " + m_path.toStdString() +
                  " est trop ancienne pour les réglages de la capture : elle garde le bouton droit partout.";
        return false;
    }
    const HookOptionsRecord record(options);
    if (m_library->setOptions(record.get()) == 0) {
        m_error = libraryError();
        return false;
    }
    return true;
}

void X11HookLibrary::deliver(long kind, long code) {
    if (m_sink == nullptr) {
        return;
    }
    switch (kind) {
    case QS_HOOK_KEY_DOWN:
        m_sink->hookKeyDown(static_cast<int>(code));
        break;
    case QS_HOOK_KEY_UP:
        m_sink->hookKeyUp(static_cast<int>(code));
        break;
    case QS_HOOK_FAILED: {
        m_error = libraryError();
        HookSink* sink = m_sink;
        sink->hookFailed(m_error);
        break;
    }
    default:
        break;
    }
}

} // namespace qs::x11

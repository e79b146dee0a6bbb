#include "platform/x11/X11HookLibrary.h"

#include "hook/include/QuillstormHook.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <xcb/xcb.h>

namespace qs::x11 {

namespace {

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

// Picks the library's client messages to the main window out of Qt's X events.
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
        const auto kind = static_cast<std::int32_t>(client->data.data32[0]);
        const auto code = static_cast<std::int32_t>(client->data.data32[1]);
        m_owner->queueNotice(kind, code);
        return true;
    }

private:
    X11HookLibrary* m_owner;
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

X11HookLibrary::X11HookLibrary(QString libraryPath)
    : m_path(libraryPath.isEmpty() ? defaultLibraryPath() : std::move(libraryPath)) {}

QString X11HookLibrary::defaultLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libQuillstorm.so"));
}

bool X11HookLibrary::openFile(std::string& why) {
    // The library is never unloaded: it leaves Xlib error handlers in the process.
    m_handle = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : "raison inconnue";
        return false;
    }
    return true;
}

void* X11HookLibrary::findFunction(const char* name) {
    return dlsym(m_handle, name);
}

bool X11HookLibrary::canListen(std::string& error) {
    if (qtConnection() == nullptr) {
        error = "La capture des gestes demande un bureau X11 (plate-forme Qt « xcb »).";
        return false;
    }
    return true;
}

std::unique_ptr<QAbstractNativeEventFilter> X11HookLibrary::listen(std::uint32_t window, std::string& error) {
    xcb_connection_t* connection = qtConnection();
    const char* name = QS_HOOK_NOTICE_ATOM;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) {
        error = "La connexion de Qt au serveur X ne répond pas : la capture des gestes est impossible.";
        return nullptr;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return std::make_unique<NoticeFilter>(*this, window, atom);
}

} // namespace qs::x11

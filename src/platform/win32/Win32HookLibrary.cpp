#include "platform/win32/Win32HookLibrary.h"

#include "hook/include/QuillstormHook.h"
#include "platform/HookOptionsRecord.h"
#include "platform/win32/WinText.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <algorithm>
#include <array>

#include <windows.h>

namespace qs::win32 {

struct Win32HookLibrary::Library {
    HMODULE handle = nullptr;
    decltype(&::InitHook) initHook = nullptr;
    decltype(&::DLL_STOP) stop = nullptr;
    decltype(&::ENVOIS_BUF_TMP) fetch = nullptr;
    decltype(&::EndHook) endHook = nullptr;
    decltype(&::QsHookLastError) lastError = nullptr;
    // Absent from a library older than the options.
    decltype(&::QsHookSetOptions) setOptions = nullptr;
    bool started = false;
};

// Runs on the user-interface thread inside Qt's message dispatch. It only queues the notice: the
// main window's key handlers run nested event loops, which must not start from in here.
class Win32HookLibrary::NoticeFilter final : public QAbstractNativeEventFilter {
public:
    NoticeFilter(Win32HookLibrary& owner, HWND window)
        : m_owner(&owner), m_window(window), m_failed(RegisterWindowMessageA(QS_HOOK_FAILED_MESSAGE)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->hwnd != m_window) {
            return false;
        }
        int kind = 0;
        if (msg->message == WM_KEYDOWN) {
            kind = QS_HOOK_KEY_DOWN;
        } else if (msg->message == WM_KEYUP) {
            kind = QS_HOOK_KEY_UP;
        } else if (msg->message == m_failed) {
            kind = QS_HOOK_FAILED;
        } else {
            return false;
        }
        // The window's own keys come from the keyboard with a scan code in lParam; the library's
        // notices carry none.
        if (kind != QS_HOOK_FAILED && msg->lParam != 0) {
            return false;
        }
        const int code = static_cast<int>(msg->wParam);
        QPointer<Win32HookLibrary> owner = m_owner;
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
    Win32HookLibrary* m_owner;
    HWND m_window;
    UINT m_failed;
};

Win32HookLibrary::Win32HookLibrary(QString libraryPath, QObject* parent)
    : QObject(parent), m_path(std::move(libraryPath)) {}

Win32HookLibrary::~Win32HookLibrary() {
    EndHook();
}

bool Win32HookLibrary::load() {
    if (m_library) {
        return true;
    }
    // Never unloaded: the hook thread runs code of the library until EndHook, and a second
    // InitHook finds it loaded.
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    HMODULE handle = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr) {
        m_error = "La bibliothèque de capture " + m_path.toStdString() +
                  " ne se charge pas : " + Describe(GetLastError()) + ".";
        return false;
    }
    auto library = std::make_unique<Library>();
    library->handle = handle;
    const auto find = [handle](const char* name) { return reinterpret_cast<void*>(GetProcAddress(handle, name)); };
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

std::string Win32HookLibrary::libraryError() const {
    std::array<char, 1024> buffer{};
    m_library->lastError(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    return buffer.data();
}

bool Win32HookLibrary::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    if (m_library && m_library->started) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    if (!load()) {
        return false;
    }
    if (mainWindow == 0 || mainWindow > 0xffffffffU) {
        m_error = "La capture des gestes a reçu une fenêtre invalide.";
        return false;
    }
    const auto window = static_cast<std::uint32_t>(mainWindow);
    m_filter = std::make_unique<NoticeFilter>(*this, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)));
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

void Win32HookLibrary::DLL_STOP(std::int32_t flag) {
    if (m_library && m_library->started) {
        m_library->stop(flag);
    }
}

void Win32HookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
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

void Win32HookLibrary::EndHook() {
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

bool Win32HookLibrary::setOptions(const HookOptions& options) {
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

void Win32HookLibrary::deliver(int kind, int code) {
    if (m_sink == nullptr) {
        return;
    }
    switch (kind) {
    case QS_HOOK_KEY_DOWN:
        m_sink->hookKeyDown(code);
        break;
    case QS_HOOK_KEY_UP:
        m_sink->hookKeyUp(code);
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

} // namespace qs::win32

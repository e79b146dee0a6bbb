#include "platform/win32/Win32HookLibrary.h"

#include "hook/include/QuillstormHook.h"
#include "platform/win32/WinText.h"

#include <QAbstractNativeEventFilter>
#include <QDir>

#include <windows.h>

namespace qs::win32 {

// Picks the library's messages to the main window out of Qt's message dispatch.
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
        std::int32_t kind = 0;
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
        m_owner->queueNotice(kind, static_cast<std::int32_t>(msg->wParam));
        return true;
    }

private:
    Win32HookLibrary* m_owner;
    HWND m_window;
    UINT m_failed;
};

Win32HookLibrary::Win32HookLibrary(QString libraryPath) : m_path(std::move(libraryPath)) {}

bool Win32HookLibrary::openFile(std::string& why) {
    // Never unloaded: the hook thread runs code of the library until EndHook, and a second
    // InitHook finds it loaded.
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    HMODULE handle = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr) {
        why = Describe(GetLastError());
        return false;
    }
    m_handle = handle;
    return true;
}

void* Win32HookLibrary::findFunction(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

std::unique_ptr<QAbstractNativeEventFilter> Win32HookLibrary::listen(std::uint32_t window, std::string&) {
    return std::make_unique<NoticeFilter>(*this, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)));
}

} // namespace qs::win32

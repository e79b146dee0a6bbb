#include "shared/win32/WindowIdentity.h"

namespace qs::hook {

namespace {

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

HWND topLevelAt(POINT point) {
    HWND window = WindowFromPoint(point);
    if (window == nullptr) {
        return GetDesktopWindow();
    }
    HWND top = GetAncestor(window, GA_ROOT);
    return top != nullptr ? top : window;
}

std::wstring executableOf(HWND window) {
    DWORD pid = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &pid) == 0 || pid == 0) {
        return {};
    }
    // The limited right is granted even for programs running with more privileges than ours.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return {};
    }
    wchar_t path[MAX_PATH * 4];
    DWORD size = sizeof path / sizeof path[0];
    const BOOL read = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (read == FALSE) {
        return {};
    }
    const std::wstring full(path, size);
    const auto slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

std::wstring classOf(HWND window) {
    wchar_t name[256];
    const int n = window != nullptr ? GetClassNameW(window, name, sizeof name / sizeof name[0]) : 0;
    return std::wstring(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

bool isDesktop(HWND top) {
    if (top == GetDesktopWindow() || top == GetShellWindow()) {
        return true;
    }
    // The desktop's icons live in windows of these classes, which cover the monitor too.
    const std::wstring klass = classOf(top);
    return klass == L"Progman" || klass == L"WorkerW";
}

std::string applicationName(HWND top) {
    if (top == nullptr || isDesktop(top)) {
        return {};
    }
    std::wstring name = executableOf(top);
    if (name.empty()) {
        name = classOf(top);
    }
    return narrow(name);
}

bool isFullscreen(HWND top) {
    if (top == nullptr || isDesktop(top)) {
        return false;
    }
    RECT client{};
    if (GetClientRect(top, &client) == FALSE) {
        return false;
    }
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    HMONITOR monitor = MonitorFromWindow(top, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE) {
        return false;
    }
    const RECT& screen = info.rcMonitor;
    return client.left <= screen.left && client.top <= screen.top && client.right >= screen.right &&
           client.bottom >= screen.bottom;
}

void ExcludedApplications::assign(const std::vector<std::string>& utf8Names) {
    m_names.clear();
    for (const std::string& name : utf8Names) {
        if (!name.empty()) {
            m_names.push_back(widen(name));
        }
    }
}

bool ExcludedApplications::contains(HWND top) const {
    if (m_names.empty() || top == nullptr) {
        return false;
    }
    const std::wstring program = executableOf(top);
    const std::wstring bare = program.size() > 4 && sameName(program.substr(program.size() - 4), L".exe")
                                  ? program.substr(0, program.size() - 4)
                                  : std::wstring();
    const std::wstring klass = classOf(top);
    for (const std::wstring& name : m_names) {
        if ((!program.empty() && sameName(name, program)) || (!bare.empty() && sameName(name, bare)) ||
            (!klass.empty() && sameName(name, klass))) {
            return true;
        }
    }
    return false;
}

} // namespace qs::hook

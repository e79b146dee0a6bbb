#include "platform/win32/Win32Desktop.h"

#include "platform/win32/WinText.h"
#include "platform/common/Arrangement.h"
#include "shared/win32/WindowIdentity.h"

#include <windows.h>

#include <exdisp.h>
#include <shldisp.h>

namespace qs::win32 {

namespace {

HWND hwnd(WindowId w) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w));
}

WindowId id(HWND h) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(h));
}

// Calls one method of the shell's automation object; false when it is missing or says it
// cannot (Wine answers E_NOTIMPL).
template <typename Call> bool shellDispatch(Call call) {
    IShellDispatch* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                                reinterpret_cast<void**>(&shell))) ||
        shell == nullptr) {
        return false;
    }
    const HRESULT hr = call(*shell);
    shell->Release();
    return SUCCEEDED(hr);
}

// The windows a user would call "the open windows": visible, top-level, not a tool window,
// not the desktop's own, and not this program's.
std::vector<HWND> userWindows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
            if (IsWindowVisible(w) != FALSE && GetWindow(w, GW_OWNER) == nullptr && (ex & WS_EX_TOOLWINDOW) == 0 &&
                w != GetShellWindow() && pid != GetCurrentProcessId()) {
                reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Places the windows as the arrangement arithmetic says, each monitor's own inside its work area.
Result arrange(const std::vector<HWND>& windows, Layout layout) {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM out) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info) != FALSE) {
                const auto rect = [](const RECT& r) {
                    return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
                };
                reinterpret_cast<std::vector<Monitor>*>(out)->push_back({rect(info.rcMonitor), rect(info.rcWork)});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    std::vector<ScreenRect> present;
    for (const HWND w : windows) {
        RECT r{};
        GetWindowRect(w, &r);
        present.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    const std::vector<ScreenRect> placed = ArrangePerMonitor(monitors, present, layout);
    if (placed.size() != windows.size()) {
        return Result::Failed("les fenêtres n'ont pu être disposées : aucun écran connu");
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (IsZoomed(windows[i]) != FALSE || IsIconic(windows[i]) != FALSE) {
            ShowWindowAsync(windows[i], SW_RESTORE);
        }
        SetWindowPos(windows[i], nullptr, placed[i].left, placed[i].top, placed[i].width, placed[i].height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    }
    return Result::Ok();
}

} // namespace

Win32Desktop::Win32Desktop() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_comStarted = hr == S_OK || hr == S_FALSE;
}

Win32Desktop::~Win32Desktop() {
    if (m_comStarted) {
        CoUninitialize();
    }
}

ScreenPoint Win32Desktop::cursorPos() {
    POINT p{};
    if (GetCursorPos(&p) == FALSE) {
        return {};
    }
    return {p.x, p.y};
}

std::string Win32Desktop::applicationAmong(ScreenPoint p, const std::vector<std::string>& names) {
    const HWND top = names.empty() ? nullptr : hook::topLevelAt(POINT{p.x, p.y});
    if (top == nullptr || hook::isDesktop(top)) {
        return {};
    }
    // Named and compared as the capture names and compares the excluded applications.
    for (const std::string& name : names) {
        hook::ExcludedApplications one;
        one.assign({name});
        if (one.contains(top)) {
            return name;
        }
    }
    return {};
}

WindowId Win32Desktop::windowAt(ScreenPoint p) {
    return id(WindowFromPoint(POINT{p.x, p.y}));
}

WindowId Win32Desktop::parentOf(WindowId w) {
    const HWND parent = GetAncestor(hwnd(w), GA_PARENT);
    return parent == nullptr || parent == GetDesktopWindow() ? 0 : id(parent);
}

bool Win32Desktop::ownWindowHasKeys() {
    const HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    return foreground != nullptr && GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == GetCurrentProcessId();
}

ShowState Win32Desktop::showState(WindowId w) {
    const HWND h = hwnd(w);
    if (w == 0 || IsWindow(h) == FALSE) {
        return ShowState::Unknown;
    }
    if (IsIconic(h) != FALSE) {
        return ShowState::Minimised;
    }
    return IsZoomed(h) != FALSE ? ShowState::Maximised : ShowState::Normal;
}

void Win32Desktop::showWindow(WindowId w, ShowState state) {
    int command = 0;
    switch (state) {
    case ShowState::Normal:
        command = SW_RESTORE;
        break;
    case ShowState::Minimised:
        command = SW_MINIMIZE;
        break;
    case ShowState::Maximised:
        command = SW_MAXIMIZE;
        break;
    case ShowState::Unknown:
        return;
    }
    if (w != 0 && IsWindow(hwnd(w)) != FALSE) {
        // Asynchronous: a window whose program hangs does not hang this one.
        ShowWindowAsync(hwnd(w), command);
    }
}

Result Win32Desktop::showDesktop(bool show) {
    if (shellDispatch([show](IShellDispatch& s) { return show ? s.MinimizeAll() : s.UndoMinimizeALL(); })) {
        m_minimised.clear();
        return Result::Ok();
    }
    if (show) {
        m_minimised.clear();
        for (const HWND w : userWindows()) {
            if (IsIconic(w) == FALSE) {
                m_minimised.push_back(id(w));
                ShowWindowAsync(w, SW_MINIMIZE);
            }
        }
        return Result::Ok();
    }
    for (auto it = m_minimised.rbegin(); it != m_minimised.rend(); ++it) {
        if (IsWindow(hwnd(*it)) != FALSE && IsIconic(hwnd(*it)) != FALSE) {
            ShowWindowAsync(hwnd(*it), SW_RESTORE);
        }
    }
    m_minimised.clear();
    return Result::Ok();
}

Result Win32Desktop::cascade() {
    if (shellDispatch([](IShellDispatch& s) { return s.CascadeWindows(); })) {
        return Result::Ok();
    }
    return arrange(userWindows(), Layout::Cascade);
}

Result Win32Desktop::tile(bool horizontal) {
    if (shellDispatch(
            [horizontal](IShellDispatch& s) { return horizontal ? s.TileHorizontally() : s.TileVertically(); })) {
        return Result::Ok();
    }
    return arrange(userWindows(), horizontal ? Layout::Horizontal : Layout::Vertical);
}

} // namespace qs::win32

#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace qs::hook {

// How Windows windows are named and judged by the capture, and by the window picker of the
// options, which must hand the user the very name the capture recognises.

// The top-level window under a screen point (the desktop when nothing else is there).
HWND topLevelAt(POINT point);
// The file name of the program that owns the window ("mspaint.exe"); empty when Windows does
// not say (a protected process).
std::wstring executableOf(HWND window);
std::wstring classOf(HWND window);
// The desktop behind every window, with the shell's windows that stand for it.
bool isDesktop(HWND top);
// What a user calls the application of a top-level window, in UTF-8: its program's file name, or
// its window class when the program cannot be read. Empty for no window and for the desktop.
std::string applicationName(HWND top);

// A window whose client area covers its whole monitor (a game, a video, a remote desktop); a
// maximised window keeps its caption and the desktop itself never counts.
bool isFullscreen(HWND top);

// Names of applications that keep the gesture button: a program's file name (with or without
// ".exe") or a top-level window class, both without regard to case, as Windows compares them.
class ExcludedApplications {
public:
    void assign(const std::vector<std::string>& utf8Names);
    bool empty() const { return m_names.empty(); }
    bool contains(HWND top) const;

private:
    std::vector<std::wstring> m_names;
};

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& text);

} // namespace qs::hook

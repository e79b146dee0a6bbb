#include "hook/x11/XErrorTrap.h"

#include <atomic>

namespace qs::hook::xtrap {

namespace {

std::atomic<Display*> g_display{nullptr};
std::atomic<Display*> g_companion{nullptr};
std::atomic<bool> g_connectionLost{false};
// Only touched by the thread currently using the watched display.
int g_lastError = 0;
XErrorHandler g_previous = nullptr;
XIOErrorHandler g_previousIo = nullptr;
bool g_installed = false;

int onXError(Display* display, XErrorEvent* event) {
    if (display == g_display.load()) {
        g_lastError = event->error_code;
        return 0;
    }
    if (display == g_companion.load()) {
        return 0;
    }
    return g_previous != nullptr ? g_previous(display, event) : 0;
}

int onIoError(Display* display) {
    if (display == g_display.load() || display == g_companion.load()) {
        g_connectionLost = true;
        return 0;
    }
    return g_previousIo != nullptr ? g_previousIo(display) : 0;
}

// Returning from here, instead of Xlib's exit, keeps the program alive.
void onIoExit(Display*, void*) {}

} // namespace

void install() {
    if (!g_installed) {
        g_previous = XSetErrorHandler(onXError);
        g_previousIo = XSetIOErrorHandler(onIoError);
        g_installed = true;
    }
}

void watch(Display* display) {
    if (display != nullptr) {
        XSetIOErrorExitHandler(display, onIoExit, nullptr);
    }
    g_display = display;
}

void watchCompanion(Display* display) {
    if (display != nullptr) {
        XSetIOErrorExitHandler(display, onIoExit, nullptr);
    }
    g_companion = display;
}

void clearError() {
    g_lastError = 0;
}
int lastError() {
    return g_lastError;
}
bool connectionLost() {
    return g_connectionLost;
}
void setConnectionLost(bool lost) {
    g_connectionLost = lost;
}

} // namespace qs::hook::xtrap

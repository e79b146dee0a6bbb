// The C entry points of Quillstorm.dll. They are called from the program's user-interface
// thread; the hooks themselves run on their own thread inside Win32Capture.
#include "hook/include/QuillstormHook.h"

#include "hook/common/EntryPoints.h"
#include "hook/win32/Win32Capture.h"

#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;

qs::hook::Win32Capture& capture() {
    // Never destroyed: at process exit Windows has already ended the hook thread and removed its
    // hooks before the library is unloaded, and joining a dead thread there could hang the exit.
    static auto* instance = new qs::hook::Win32Capture;
    return *instance;
}

} // namespace

extern "C" {

int32_t InitHook(uint32_t window) {
    const std::lock_guard lock(g_mutex);
    return capture().start(window) ? 1 : 0;
}

void DLL_STOP(int32_t flag) {
    const std::lock_guard lock(g_mutex);
    capture().suspend(flag != 0);
}

void ENVOIS_BUF_TMP(QsHookPoint* first, int32_t* count) {
    qs::hook::copyStrokeOut(capture().lastStroke(), first, count);
}

int32_t QsHookSetOptions(const QsHookOptions* options) {
    const std::lock_guard lock(g_mutex);
    qs::hook::CaptureOptions wanted;
    std::string error;
    if (!qs::hook::readOptions(options, wanted, error)) {
        capture().setError(error);
        return 0;
    }
    // A low-level hook shares every button with the other programs: no button can be refused.
    capture().setError({});
    capture().setOptions(wanted);
    return 1;
}

void EndHook(void) {
    const std::lock_guard lock(g_mutex);
    capture().stop();
}

int32_t QsHookLastError(char* buffer, int32_t size) {
    const std::lock_guard lock(g_mutex);
    return qs::hook::copyErrorOut(capture().error(), buffer, size);
}
}

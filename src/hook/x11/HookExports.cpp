// The C entry points of libQuillstorm.so. They are called from the program's user-interface
// thread; the capture itself runs on its own thread inside X11Capture.
#include "hook/include/QuillstormHook.h"

#include "hook/common/EntryPoints.h"
#include "hook/x11/X11Capture.h"

#include <string>
#include <mutex>

namespace {

std::mutex g_mutex;

qs::hook::X11Capture& capture() {
    static qs::hook::X11Capture instance;
    return instance;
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
    capture().setError({});
    capture().setOptions(wanted);
    return capture().error().empty() ? 1 : 0;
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

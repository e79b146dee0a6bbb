// The C entry points of the capture library, the same on every system. They are called from the
// program's user-interface thread; the capture itself runs on its own thread inside the back-end.
#include "hook/include/QuillstormHook.h"

#include "hook/common/Capture.h"
#include "hook/common/EntryPoints.h"

#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;

} // namespace

extern "C" {

int32_t InitHook(uint32_t window) {
    const std::lock_guard lock(g_mutex);
    return qs::hook::theCapture().start(window) ? 1 : 0;
}

void DLL_STOP(int32_t flag) {
    const std::lock_guard lock(g_mutex);
    qs::hook::theCapture().suspend(flag != 0);
}

void ENVOIS_BUF_TMP(QsHookPoint* first, int32_t* count) {
    qs::hook::copyStrokeOut(qs::hook::theCapture().lastStroke(), first, count);
}

int32_t QsHookSetOptions(const QsHookOptions* options) {
    const std::lock_guard lock(g_mutex);
    qs::hook::Capture& capture = qs::hook::theCapture();
    qs::hook::CaptureOptions wanted;
    std::string error;
    if (!qs::hook::readOptions(options, wanted, error)) {
        capture.setError(error);
        return 0;
    }
    capture.setError({});
    return capture.setOptions(wanted) ? 1 : 0;
}

void EndHook(void) {
    const std::lock_guard lock(g_mutex);
    qs::hook::theCapture().stop();
}

int32_t QsHookLastError(char* buffer, int32_t size) {
    const std::lock_guard lock(g_mutex);
    return qs::hook::copyErrorOut(qs::hook::theCapture().error(), buffer, size);
}
}

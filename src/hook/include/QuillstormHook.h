/* The C interface of the capture library, libQuillstorm.so on X11 and Quillstorm.dll on Windows.
 * The program loads it by name and calls InitHook, DLL_STOP, ENVOIS_BUF_TMP and EndHook from its
 * user-interface thread; the library watches the right button on its own thread.
 *
 * On X11, notifications reach the window given to InitHook as ClientMessage events (format 32)
 * whose type is the atom QS_HOOK_NOTICE_ATOM: data.l[0] is one of QS_HOOK_KEY_DOWN,
 * QS_HOOK_KEY_UP, QS_HOOK_FAILED and data.l[1] the key code (67 stroke finished, 17 Ctrl,
 * 16 Shift). On Windows the window handle given to InitHook (handles fit in 32 bits) gets posted
 * WM_KEYDOWN and WM_KEYUP messages whose wParam is the key code, and on failure the message
 * registered under the name QS_HOOK_FAILED_MESSAGE. After a failure, QsHookLastError says why.
 * Windows also posts, to the same window, the message registered under QS_HOOK_STROKE_MESSAGE
 * when the capture takes a press of the gesture button for a stroke (wParam QS_HOOK_STROKE_BEGIN,
 * lParam the press point: x in the low 16 bits, y in the high 16, each signed, read with
 * GET_X_LPARAM and GET_Y_LPARAM) and once when that press ends (wParam QS_HOOK_STROKE_END,
 * lParam 0): released, too short, abandoned or handed to the application after a hold. Presses
 * the capture leaves to the application (Ctrl held, excluded or fullscreen windows, suspended)
 * post nothing. The program cannot see the button itself there, since the capture swallows it
 * before anything else is told; a program that ignores the message is unaffected.
 *
 * Beyond the four historical operations (unchanged), QsHookSetOptions lets the program change
 * how the capture works; a program that never calls it gets the capture as it always was. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QS_HOOK_MAX_POINTS 501
#define QS_HOOK_NOTICE_ATOM "_QUILLSTORM_HOOK_NOTICE"
/* Owned by the running capture; a second one is refused while it has an owner. */
#define QS_HOOK_INSTANCE_ATOM "_QUILLSTORM_CAPTURE"
/* Windows: RegisterWindowMessage name of the failure notice, and the named mutex that a running
 * capture holds in the session. */
#define QS_HOOK_FAILED_MESSAGE "QuillstormHookFailed"
#define QS_HOOK_INSTANCE_MUTEX "Local\\QuillstormCapture"
#define QS_HOOK_STROKE_MESSAGE "QuillstormHookStroke"

enum { QS_HOOK_STROKE_END = 0, QS_HOOK_STROKE_BEGIN = 1 };

enum { QS_HOOK_KEY_DOWN = 1, QS_HOOK_KEY_UP = 2, QS_HOOK_FAILED = 3 };

/* Options of the capture. Fields are only ever added at the end: set size to
 * sizeof(QsHookOptions) of the header you build with, and the library reads the fields that size
 * covers, keeping its defaults for the others. */
typedef struct QsHookOptions {
    uint32_t size;
    /* X button number of the gesture button: 3 right (default), 2 middle, 8 and 9 the side
     * buttons (XBUTTON1 and XBUTTON2 on Windows). The other buttons are left alone entirely. */
    int32_t button;
    /* WM_CLASS names (instance or class, exact), one per line, of windows whose presses go
     * straight to them, as with Ctrl held; NULL or "" for none (default). On Windows a name is a
     * program's file name ("mspaint.exe", ".exe" may be left out) or the class of a top-level
     * window, in any case. */
    const char* excludedClasses;
    /* Nonzero: a press over a fullscreen window (_NET_WM_STATE_FULLSCREEN; on Windows one whose
     * client area covers its monitor) goes straight to it. Default 0. */
    int32_t fullscreenPassThrough;
    /* Milliseconds a press must be held still (within the movement threshold) before it becomes
     * a plain press of the window under the pointer, so the application gets its drag; 0
     * (default) never. Otherwise 100 to 2000. */
    int32_t holdToDragMs;
} QsHookOptions;

typedef struct QsHookPoint {
    int32_t x;
    int32_t y;
} QsHookPoint;

#if defined(_WIN32)
#define QS_HOOK_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define QS_HOOK_EXPORT __attribute__((visibility("default")))
#else
#define QS_HOOK_EXPORT
#endif

/* Starts capture and sends notifications to that window. 1 on success; 0 with QsHookLastError
 * set (no X server, right button held by another program, hooks refused, already running). */
QS_HOOK_EXPORT int32_t InitHook(uint32_t window);
/* 1 releases the right button entirely, 0 takes it again. Returns once the server has it. */
QS_HOOK_EXPORT void DLL_STOP(int32_t flag);
/* Copies the last finished stroke (never more than QS_HOOK_MAX_POINTS points) into first and
 * sets *count; calling it again hands over the same stroke. Before any stroke, *count is 0. */
QS_HOOK_EXPORT void ENVOIS_BUF_TMP(QsHookPoint* first, int32_t* count);
/* Releases every grab, closes the connection and stops the thread. Safe to call twice. */
QS_HOOK_EXPORT void EndHook(void);
/* Applies the options at once (a stroke being drawn is dropped when the button changes) and keeps
 * them for every later InitHook. May be called before InitHook. 1 on success; 0 with
 * QsHookLastError set when an option is out of range (nothing is changed then) or the new button
 * is held by another program (capture then stays off until DLL_STOP(0) or later options can take
 * a button). */
QS_HOOK_EXPORT int32_t QsHookSetOptions(const QsHookOptions* options);
/* Copies the last error message (UTF-8, NUL-terminated, cut to size) and returns its full
 * length in bytes; 0 when nothing failed. */
QS_HOOK_EXPORT int32_t QsHookLastError(char* buffer, int32_t size);

#ifdef __cplusplus
}
#endif

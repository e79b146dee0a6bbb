// Drives Quillstorm.dll the way the main window does and prints every notice on stdout, one line
// each, for the desktop tests under Wine:
//   ready | refused: <message> | down <code> | up <code> | failed: <message>
//   begin x,y | end            (a press taken for a stroke, and the end of that press)
//   stroke <n> x,y x,y ...     (fetched after "down 67")
//   again <n> same|different   (a second fetch of the same stroke)
//   stopped <flag> | ended     (after the commands "stop <flag>" and "quit" read from stdin)
//   options <result>           (after "options <option>...", applied while capture runs)
//   restarted <result>         (after "restart": EndHook, then InitHook again)
// --relay suspends capture on Ctrl and Shift and resumes it on Ctrl up, as the main window does.
// The capture options, given before InitHook on the command line or later on stdin:
//   --button <n>  --exclude <name> (repeatable)  --fullscreen  --hold <ms>
#include "hook/include/QuillstormHook.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

constexpr UINT kStopMessage = WM_APP + 1;
constexpr UINT kQuitMessage = WM_APP + 2;
constexpr UINT kOptionsMessage = WM_APP + 3;
constexpr UINT kRestartMessage = WM_APP + 4;

using InitHookFn = int32_t (*)(uint32_t);
using StopFn = void (*)(int32_t);
using FetchFn = void (*)(QsHookPoint*, int32_t*);
using EndFn = void (*)();
using ErrorFn = int32_t (*)(char*, int32_t);
using OptionsFn = int32_t (*)(const QsHookOptions*);

struct Library {
    InitHookFn init = nullptr;
    StopFn stop = nullptr;
    FetchFn fetch = nullptr;
    EndFn end = nullptr;
    ErrorFn error = nullptr;
    OptionsFn options = nullptr;
};

Library g_library;
bool g_relay = false;
UINT g_failedMessage = 0;
UINT g_strokeMessage = 0;

// The options as the program hands them over: names one per line.
struct Options {
    QsHookOptions record{sizeof(QsHookOptions), 3, nullptr, 0, 0};
    std::string excluded;
    bool given = false;

    // Takes the option at args[i] (and its value); false when it is none of them.
    bool take(const std::vector<std::string>& args, std::size_t& i) {
        const std::string& name = args[i];
        const bool hasValue = i + 1 < args.size();
        if (name == "--button" && hasValue) {
            record.button = std::stoi(args[++i]);
        } else if (name == "--exclude" && hasValue) {
            excluded += args[++i] + "\n";
        } else if (name == "--fullscreen") {
            record.fullscreenPassThrough = 1;
        } else if (name == "--hold" && hasValue) {
            record.holdToDragMs = std::stoi(args[++i]);
        } else {
            return false;
        }
        given = true;
        return true;
    }
    int32_t apply() {
        record.excludedClasses = excluded.c_str();
        return g_library.options(&record);
    }
};

void say(const std::string& line) {
    std::cout << line << std::endl;
}

std::string lastError() {
    char buffer[512];
    g_library.error(buffer, sizeof buffer);
    return buffer;
}

std::vector<QsHookPoint> fetch() {
    std::vector<QsHookPoint> points(QS_HOOK_MAX_POINTS);
    int32_t n = 0;
    g_library.fetch(points.data(), &n);
    points.resize(static_cast<std::size_t>(n));
    return points;
}

void reportStroke() {
    const auto first = fetch();
    std::string line = "stroke " + std::to_string(first.size());
    for (const auto& p : first) {
        line += ' ' + std::to_string(p.x) + ',' + std::to_string(p.y);
    }
    say(line);
    const auto second = fetch();
    bool same = first.size() == second.size();
    for (std::size_t i = 0; same && i < first.size(); ++i) {
        same = first[i].x == second[i].x && first[i].y == second[i].y;
    }
    say("again " + std::to_string(second.size()) + (same ? " same" : " different"));
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_failedMessage) {
        say("failed: " + lastError());
        return 0;
    }
    if (message == g_strokeMessage) {
        if (wParam == QS_HOOK_STROKE_BEGIN) {
            say("begin " + std::to_string(static_cast<std::int16_t>(LOWORD(lParam))) + ',' +
                std::to_string(static_cast<std::int16_t>(HIWORD(lParam))));
        } else {
            say("end");
        }
        return 0;
    }
    switch (message) {
    case WM_KEYDOWN:
        say("down " + std::to_string(wParam));
        if (wParam == 67) {
            reportStroke();
        } else if (g_relay) {
            g_library.stop(1);
        }
        return 0;
    case WM_KEYUP:
        say("up " + std::to_string(wParam));
        if (g_relay && wParam == 17) {
            g_library.stop(0);
        }
        return 0;
    case kStopMessage:
        g_library.stop(static_cast<int32_t>(wParam));
        say("stopped " + std::to_string(wParam));
        return 0;
    case kOptionsMessage: {
        auto* options = reinterpret_cast<Options*>(lParam);
        const int32_t result = options->apply();
        say("options " + std::to_string(result) + (result == 0 ? ": " + lastError() : std::string()));
        delete options;
        return 0;
    }
    case kRestartMessage:
        g_library.end();
        say("restarted " +
            std::to_string(g_library.init(static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(window)))));
        return 0;
    case kQuitMessage:
        g_library.end();
        say("ended");
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

template <typename T> bool resolve(HMODULE module, const char* name, T& out) {
    out = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return out != nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    // Lines end in \n alone: the test scripts read them on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options initial;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!initial.take(args, i)) {
            g_relay = g_relay || args[i] == "--relay";
        }
    }
    HMODULE module = LoadLibraryW(L"Quillstorm.dll");
    if (module == nullptr || !resolve(module, "InitHook", g_library.init) ||
        !resolve(module, "DLL_STOP", g_library.stop) || !resolve(module, "ENVOIS_BUF_TMP", g_library.fetch) ||
        !resolve(module, "EndHook", g_library.end) || !resolve(module, "QsHookLastError", g_library.error) ||
        !resolve(module, "QsHookSetOptions", g_library.options)) {
        say("refused: Quillstorm.dll or one of its entry points is missing");
        return 2;
    }
    g_failedMessage = RegisterWindowMessageA(QS_HOOK_FAILED_MESSAGE);
    g_strokeMessage = RegisterWindowMessageA(QS_HOOK_STROKE_MESSAGE);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QsHookProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"qs-hook-probe", WS_OVERLAPPEDWINDOW, 0, 0, 120, 80,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    // Before InitHook: the library keeps them for the capture it starts.
    if (initial.given && initial.apply() == 0) {
        say("refused: " + lastError());
        return 3;
    }
    if (g_library.init(static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(window))) == 0) {
        say("refused: " + lastError());
        return 3;
    }
    say("ready");

    std::thread input([window] {
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
            if (line.rfind("stop ", 0) == 0) {
                PostMessageW(window, kStopMessage, static_cast<WPARAM>(std::stoi(line.substr(5))), 0);
            } else if (line == "restart") {
                PostMessageW(window, kRestartMessage, 0, 0);
            } else if (line.rfind("options", 0) == 0) {
                std::istringstream words(line.substr(7));
                std::vector<std::string> optionArgs;
                for (std::string word; words >> word;) {
                    optionArgs.push_back(word);
                }
                auto* options = new Options;
                for (std::size_t i = 0; i < optionArgs.size(); ++i) {
                    options->take(optionArgs, i);
                }
                PostMessageW(window, kOptionsMessage, 0, reinterpret_cast<LPARAM>(options));
            }
        }
        PostMessageW(window, kQuitMessage, 0, 0);
    });
    input.detach();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// Drives the capture through qs::x11::X11HookLibrary the way the main window does and prints
// every notification on stdout, one line each, for the desktop tests:
//   ready | refused: <message> | down <code> | up <code> | failed: <message>
//   stroke <n> x,y x,y ...     (fetched after "down 67")
//   again <n> same|different   (a second fetch of the same stroke)
//   stopped <flag>             (after the command "stop <flag>" read from stdin)
// --show shows the window (hidden by default); --relay suspends and resumes on Ctrl and Shift
// as the main window does; --button N, or the command "button N" (answered "button N"), makes N
// the gesture button, --exclude CLASS leaves windows of that WM_CLASS alone, --fullscreen
// fullscreen windows, and --hold MS hands a press held still that long to the application
// (the loader's setOptions).
#include "hook/include/QuillstormHook.h"
#include "platform/x11/X11HookLibrary.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class PrintingSink final : public qs::HookSink {
public:
    PrintingSink(qs::HookLibrary& library, bool relay) : m_library(library), m_relay(relay) {}

    void hookKeyDown(int keyCode) override {
        say("down " + std::to_string(keyCode));
        if (keyCode == qs::hookkey::kStroke) {
            const auto first = fetch();
            std::string line = "stroke " + std::to_string(first.size());
            for (const auto& p : first) {
                line += ' ' + std::to_string(p.x) + ',' + std::to_string(p.y);
            }
            say(line);
            const auto second = fetch();
            say("again " + std::to_string(second.size()) + (same(first, second) ? " same" : " different"));
        } else if (m_relay) {
            m_library.DLL_STOP(1);
        }
    }
    void hookKeyUp(int keyCode) override {
        say("up " + std::to_string(keyCode));
        if (m_relay && keyCode == qs::hookkey::kCtrl) {
            m_library.DLL_STOP(0);
        }
    }
    void hookFailed(const std::string& message) override { say("failed: " + message); }

    static void say(const std::string& line) { std::cout << line << std::endl; }

private:
    std::vector<qs::HookPoint> fetch() {
        std::vector<qs::HookPoint> points(qs::kHookMaxPoints);
        std::int32_t n = 0;
        m_library.ENVOIS_BUF_TMP(points.data(), n);
        points.resize(static_cast<std::size_t>(n));
        return points;
    }
    static bool same(const std::vector<qs::HookPoint>& a, const std::vector<qs::HookPoint>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].x != b[i].x || a[i].y != b[i].y) {
                return false;
            }
        }
        return true;
    }

    qs::HookLibrary& m_library;
    bool m_relay;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QWidget window;
    window.setWindowTitle(QStringLiteral("qs-hook-probe"));
    window.resize(120, 80);
    if (args.contains(QStringLiteral("--show"))) {
        window.show();
    }
    qs::x11::X11HookLibrary library(QStringLiteral(QS_HOOK_LIBRARY_PATH));
    const auto valueOf = [&args](const char* name) {
        const auto at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toStdString() : std::string();
    };
    qs::HookOptions options;
    if (const std::string excluded = valueOf("--exclude"); !excluded.empty()) {
        options.excludedClasses.push_back(excluded);
    }
    options.fullscreenPassThrough = args.contains(QStringLiteral("--fullscreen"));
    if (const std::string hold = valueOf("--hold"); !hold.empty()) {
        options.holdToDragMs = std::stoi(hold);
    }
    const auto setButton = [&](int button) {
        options.button = button;
        return library.setOptions(options);
    };
    const std::string button = valueOf("--button");
    if ((!button.empty() || options != qs::HookOptions{}) && !setButton(button.empty() ? 3 : std::stoi(button))) {
        PrintingSink::say("refused: options");
        return 3;
    }
    PrintingSink sink(library, args.contains(QStringLiteral("--relay")));
    if (!library.InitHook(sink, window.winId())) {
        PrintingSink::say("refused: " + library.lastError());
        return 3;
    }
    PrintingSink::say("ready");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            input.setEnabled(false);
            library.EndHook();
            PrintingSink::say("ended");
            QCoreApplication::quit();
            return;
        }
        if (line.rfind("button ", 0) == 0) {
            PrintingSink::say(setButton(std::stoi(line.substr(7))) ? "button " + line.substr(7) : "refused: options");
        }
        if (line.rfind("stop ", 0) == 0) {
            const int flag = std::stoi(line.substr(5));
            library.DLL_STOP(flag);
            PrintingSink::say("stopped " + std::to_string(flag));
        }
    });
    return QApplication::exec();
}

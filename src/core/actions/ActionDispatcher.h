#pragma once

#include "core/library/PatronTable.h"
#include "platform/Desktop.h"
#include "platform/KeySender.h"
#include "platform/Shell.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

// Carries out a recognised patron's ActionString ("T:" text, "P:" open, "C:" built-in command)
// against the window under the pointer. Lives for the whole run (it owns DesktopShown).
class ActionDispatcher {
public:
    struct Callbacks {
        // "Quill-Storm": fade the main window in (500 ms).
        std::function<void()> showMainWindow;
        // A problem the user should hear about (malformed text, empty path...), for the status line.
        std::function<void(const std::string&)> report;
        // Types the strokes of a "T:" text, a chunk at a time from the event loop; when not set,
        // the text is typed at once.
        std::function<void(std::vector<KeyStroke>)> typeText;
        // The windows each call sees, for the diagnostics: "fenetreDLL:" the window under the
        // recognised patron's first point, "QS:" the main window, "PPfp:" the window under the
        // pointer and, unless the pointer is over the main window, "fenetre parent:" the
        // top-level window of the first. Handed over before the action runs. When not set, the
        // desktop is not asked for the windows that only these lines name.
        std::function<void(const std::vector<std::string>& lines)> log;
    };

    ActionDispatcher(Desktop& desktop, KeySender& keys, Shell& shell, Callbacks callbacks);

    // The main window's own id: a gesture that ends over it runs nothing.
    void setMainWindow(WindowId id) { m_mainWindow = id; }

    // slotPatron is the recognised patron (its first point goes to the log); may be null.
    void RunAction(const std::string& action, const Patron* slotPatron);

    bool DesktopShown() const { return m_desktopShown; }
    // False when the last call ran nothing because the stroke ended over the main window.
    bool ranLast() const { return m_ranLast; }

private:
    WindowId topLevelOf(WindowId w) const;
    void open(std::string_view payload);
    void runCommand(std::string_view name, WindowId target);
    void keys(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> events);
    void chord(std::uint16_t letter);
    void report(const std::string& message);

    Desktop& m_desktop;
    KeySender& m_keys;
    Shell& m_shell;
    Callbacks m_callbacks;
    WindowId m_mainWindow = 0;
    bool m_desktopShown = false;
    bool m_ranLast = false;
};

} // namespace qs

#pragma once

#include "core/library/PatronTable.h"
#include "platform/Desktop.h"
#include "platform/KeySender.h"
#include "platform/Shell.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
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
    };

    ActionDispatcher(Desktop& desktop, KeySender& keys, Shell& shell, Callbacks callbacks);

    // The main window's own id: a gesture that ends over it runs nothing.
    void setMainWindow(WindowId id) { m_mainWindow = id; }

    // slotPatron is the recognised patron (its first point goes to the diagnostic log); may be null.
    void RunAction(const std::string& action, const Patron* slotPatron);

    bool DesktopShown() const { return m_desktopShown; }
    // The diagnostic lines of the last call (the hidden Text1 box): "fenetreDLL:", "QS:",
    // "PPdc:", "PPfp:" and, unless the pointer was over the main window, "fenetre parent:".
    // Only the diagnostics read it, so the desktop is asked for its windows when it is read, not
    // before the action.
    const std::string& Text1() const;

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
    // What the last call saw, for Text1: the patron's first point, the window under the pointer,
    // and whether the call went past the main-window check.
    struct LastCall {
        std::optional<ScreenPoint> strokePoint;
        WindowId atPointer = 0;
        bool pastMainWindow = false;
    };
    LastCall m_last;
    mutable std::optional<std::string> m_text1 = std::string();
};

} // namespace qs

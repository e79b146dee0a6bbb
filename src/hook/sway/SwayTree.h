#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QJsonObject;

namespace qs::hook::sway {

struct SwayRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool contains(std::int32_t px, std::int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const SwayRect&) const = default;
};

// One application window of sway's tree (a view), as get_tree tells it.
struct SwayWindow {
    std::int64_t id = 0;
    // Wayland windows have an app_id, Xwayland ones the X11 class and instance.
    std::string appId;
    std::string x11Class;
    std::string x11Instance;
    std::int64_t pid = 0;
    bool fullscreen = false;
    bool floating = false;
    bool focused = false;
    SwayRect rect;
    // The workspace it is on ("__i3_scratch" for the scratchpad).
    std::string workspace;
};

// The view that lies on top at a point of the layout (pixels of the whole desktop): a
// fullscreen view covers its output's, floating views lie over the tiled ones (the last one
// listed on top), and of a tabbed or stacked container only the child it shows counts. None over
// the bare workspace or off every output.
std::optional<SwayWindow> WindowAt(const QJsonObject& tree, std::int32_t x, std::int32_t y);
std::optional<SwayWindow> WindowById(const QJsonObject& tree, std::int64_t id);
std::optional<SwayWindow> FocusedWindow(const QJsonObject& tree);
// The views of the workspace an output shows, tiled first, in the tree's order.
std::vector<SwayWindow> WindowsOnWorkspace(const QJsonObject& tree, const std::string& workspace);
// The name of the workspace the focused output shows; empty when none.
std::string FocusedWorkspace(const QJsonObject& tree);
// Whether the workspace the focused output shows has a fullscreen view.
bool FullscreenOnFocusedOutput(const QJsonObject& tree);
// The layout rectangle of the focused output.
std::optional<SwayRect> FocusedOutputRect(const QJsonObject& tree);

// Whether a press over that window is the window's: its app id, X11 class or instance is one of
// the excluded names (exact), or it is fullscreen and fullscreen windows keep the button.
bool KeepsButton(const SwayWindow& window, const std::vector<std::string>& excludedClasses, bool fullscreen);

// The tree out of get_tree's reply; an empty object when it is not JSON.
QJsonObject ParseTree(const std::string& reply);

} // namespace qs::hook::sway

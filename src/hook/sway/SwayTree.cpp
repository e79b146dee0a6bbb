#include "hook/sway/SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace qs::hook::sway {

namespace {

QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

QJsonArray children(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toArray();
}

SwayRect rectOf(const QJsonObject& o) {
    const QJsonObject r = o.value(QLatin1String("rect")).toObject();
    return {r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
            r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt()};
}

bool isView(const QJsonObject& o) {
    // A container that holds an application has its process and no children.
    const QString type = text(o, "type");
    return (type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
           o.value(QLatin1String("pid")).toInteger() > 0 && children(o, "nodes").isEmpty();
}

SwayWindow windowOf(const QJsonObject& o, const QString& workspace, bool floating) {
    SwayWindow w;
    w.id = o.value(QLatin1String("id")).toInteger();
    w.appId = text(o, "app_id").toStdString();
    const QJsonObject props = o.value(QLatin1String("window_properties")).toObject();
    w.x11Class = text(props, "class").toStdString();
    w.x11Instance = text(props, "instance").toStdString();
    w.pid = o.value(QLatin1String("pid")).toInteger();
    w.fullscreen = o.value(QLatin1String("fullscreen_mode")).toInt() != 0;
    w.floating = floating;
    w.focused = o.value(QLatin1String("focused")).toBool();
    w.rect = rectOf(o);
    w.workspace = workspace.toStdString();
    return w;
}

// Calls visit on every view below node; stops when it answers true.
bool eachView(const QJsonObject& node, const QString& workspace, bool floating,
              const std::function<bool(const QJsonObject&, const SwayWindow&)>& visit) {
    const QString here = text(node, "type") == QLatin1String("workspace") ? text(node, "name") : workspace;
    if (isView(node)) {
        return visit(node, windowOf(node, here, floating));
    }
    for (const auto& child : children(node, "nodes")) {
        if (eachView(child.toObject(), here, floating, visit)) {
            return true;
        }
    }
    for (const auto& child : children(node, "floating_nodes")) {
        if (eachView(child.toObject(), here, true, visit)) {
            return true;
        }
    }
    return false;
}

std::optional<SwayWindow> firstView(const QJsonObject& tree, const std::function<bool(const SwayWindow&)>& wanted) {
    std::optional<SwayWindow> found;
    eachView(tree, QString(), false, [&](const QJsonObject&, const SwayWindow& w) {
        if (wanted(w)) {
            found = w;
            return true;
        }
        return false;
    });
    return found;
}

// The view at a point inside a tiled or floating container, its shown child only for tabs and
// stacks.
std::optional<SwayWindow> viewIn(const QJsonObject& node, const QString& workspace, bool floating, std::int32_t x,
                                 std::int32_t y) {
    if (!rectOf(node).contains(x, y)) {
        return std::nullopt;
    }
    if (isView(node)) {
        return windowOf(node, workspace, floating);
    }
    const QJsonArray nodes = children(node, "nodes");
    const QString layout = text(node, "layout");
    if ((layout == QLatin1String("tabbed") || layout == QLatin1String("stacked")) && !nodes.isEmpty()) {
        // The focus list starts with the child on show.
        const auto shown = node.value(QLatin1String("focus")).toArray().first().toInteger();
        for (const auto& child : nodes) {
            const QJsonObject c = child.toObject();
            if (c.value(QLatin1String("id")).toInteger() == shown) {
                // Its tab bar lies outside the child's own rectangle.
                return viewIn(c, workspace, floating, std::clamp(x, rectOf(c).x, rectOf(c).x + rectOf(c).width - 1),
                              std::clamp(y, rectOf(c).y, rectOf(c).y + rectOf(c).height - 1));
            }
        }
    }
    for (const auto& child : nodes) {
        if (auto found = viewIn(child.toObject(), workspace, floating, x, y)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> shownWorkspace(const QJsonObject& output) {
    const QString current = text(output, "current_workspace");
    for (const auto& child : children(output, "nodes")) {
        const QJsonObject ws = child.toObject();
        if (text(ws, "type") == QLatin1String("workspace") && text(ws, "name") == current) {
            return ws;
        }
    }
    return std::nullopt;
}

bool isRealOutput(const QJsonObject& output) {
    return text(output, "type") == QLatin1String("output") && text(output, "name") != QLatin1String("__i3");
}

} // namespace

QJsonObject ParseTree(const std::string& reply) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

std::optional<SwayWindow> WindowAt(const QJsonObject& tree, std::int32_t x, std::int32_t y) {
    for (const auto& o : children(tree, "nodes")) {
        const QJsonObject output = o.toObject();
        if (!isRealOutput(output) || !rectOf(output).contains(x, y)) {
            continue;
        }
        const std::optional<QJsonObject> ws = shownWorkspace(output);
        if (!ws) {
            return std::nullopt;
        }
        const QString name = text(*ws, "name");
        if (auto full = firstView(*ws, [](const SwayWindow& w) { return w.fullscreen; })) {
            full->workspace = name.toStdString();
            return full;
        }
        const QJsonArray floating = children(*ws, "floating_nodes");
        for (auto it = floating.end(); it != floating.begin();) {
            --it;
            if (auto found = viewIn(it->toObject(), name, true, x, y)) {
                return found;
            }
        }
        for (const auto& child : children(*ws, "nodes")) {
            if (auto found = viewIn(child.toObject(), name, false, x, y)) {
                return found;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SwayWindow> WindowById(const QJsonObject& tree, std::int64_t id) {
    return firstView(tree, [id](const SwayWindow& w) { return w.id == id; });
}

std::optional<SwayWindow> FocusedWindow(const QJsonObject& tree) {
    return firstView(tree, [](const SwayWindow& w) { return w.focused; });
}

std::vector<SwayWindow> WindowsOnWorkspace(const QJsonObject& tree, const std::string& workspace) {
    std::vector<SwayWindow> tiled;
    std::vector<SwayWindow> floating;
    eachView(tree, QString(), false, [&](const QJsonObject&, const SwayWindow& w) {
        if (w.workspace == workspace) {
            (w.floating ? floating : tiled).push_back(w);
        }
        return false;
    });
    tiled.insert(tiled.end(), floating.begin(), floating.end());
    return tiled;
}

std::string FocusedWorkspace(const QJsonObject& tree) {
    std::string name;
    // The focused output lists its workspace first in its focus order; the focused flag itself
    // sits on the view or on an empty workspace.
    const std::function<bool(const QJsonObject&, const QString&)> walk = [&](const QJsonObject& node,
                                                                             const QString& workspace) {
        const QString here = text(node, "type") == QLatin1String("workspace") ? text(node, "name") : workspace;
        if (node.value(QLatin1String("focused")).toBool()) {
            name = here.toStdString();
            return true;
        }
        for (const char* key : {"nodes", "floating_nodes"}) {
            for (const auto& child : children(node, key)) {
                if (walk(child.toObject(), here)) {
                    return true;
                }
            }
        }
        return false;
    };
    walk(tree, QString());
    return name;
}

bool FullscreenOnFocusedOutput(const QJsonObject& tree) {
    const std::vector<SwayWindow> windows = WindowsOnWorkspace(tree, FocusedWorkspace(tree));
    return std::any_of(windows.begin(), windows.end(), [](const SwayWindow& w) { return w.fullscreen; });
}

std::optional<SwayRect> FocusedOutputRect(const QJsonObject& tree) {
    const std::string workspace = FocusedWorkspace(tree);
    for (const auto& o : children(tree, "nodes")) {
        const QJsonObject output = o.toObject();
        if (isRealOutput(output) && text(output, "current_workspace").toStdString() == workspace) {
            return rectOf(output);
        }
    }
    return std::nullopt;
}

bool KeepsButton(const SwayWindow& window, const std::vector<std::string>& excludedClasses, bool fullscreen) {
    if (fullscreen && window.fullscreen) {
        return true;
    }
    return std::any_of(excludedClasses.begin(), excludedClasses.end(), [&window](const std::string& name) {
        return !name.empty() && (name == window.appId || name == window.x11Class || name == window.x11Instance);
    });
}

} // namespace qs::hook::sway

#include "platform/kwin/KwinDesktop.h"

#include "platform/common/Arrangement.h"
#include "platform/kwin/KwinBus.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace qs::kwin {

namespace {

// KWin's windows are numbered from here, far above the numbers Qt gives the program's own windows.
constexpr WindowId kFirstId = WindowId{1} << 40;

// The windows a user counts as windows: not the desktop, panels or the lock screen; on the
// current virtual desktop and not minimised.
constexpr const char* kVisibleWindows = R"(
function shown(c) {
    return !c.minimized && !c.desktopWindow && !c.dock && !c.specialWindow &&
        (c.onAllDesktops || c.desktop === workspace.currentDesktop);
}
function byId(id) {
    var all = workspace.clientList();
    for (var i = 0; i < all.length; ++i) {
        if (String(all[i].internalId) === id) return all[i];
    }
    return null;
}
function rect(r) { return {x: Math.round(r.x), y: Math.round(r.y), w: Math.round(r.width), h: Math.round(r.height)}; }
)";

QString jsString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        }
        out += c;
    }
    return out + QLatin1Char('"');
}

ScreenRect rectOf(const QJsonObject& r) {
    return {r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
            r.value(QLatin1String("w")).toInt(), r.value(QLatin1String("h")).toInt()};
}

} // namespace

KwinDesktop::KwinDesktop(KwinBus& bus) : m_bus(bus) {}

std::optional<QJsonDocument> KwinDesktop::ask(const QString& body) {
    const std::optional<QString> text = m_bus.runScript(QString::fromLatin1(kVisibleWindows) + body);
    if (!text) {
        return std::nullopt;
    }
    return QJsonDocument::fromJson(text->toUtf8());
}

WindowId KwinDesktop::idOf(const QString& uuid, qint64 pid) {
    if (uuid.isEmpty()) {
        return 0;
    }
    if (pid == QCoreApplication::applicationPid() && !m_own.empty()) {
        return m_own.front();
    }
    const auto known = std::find(m_uuids.begin(), m_uuids.end(), uuid);
    if (known != m_uuids.end()) {
        return kFirstId + static_cast<WindowId>(known - m_uuids.begin());
    }
    m_uuids.push_back(uuid);
    return kFirstId + m_uuids.size() - 1;
}

QString KwinDesktop::uuidOf(WindowId w) const {
    return w >= kFirstId && w - kFirstId < m_uuids.size() ? m_uuids[w - kFirstId] : QString();
}

ScreenPoint KwinDesktop::cursorPos() {
    const std::optional<QJsonDocument> answer = ask(QStringLiteral("reply(JSON.stringify({x: workspace.cursorPos.x, y: "
                                                                   "workspace.cursorPos.y}));"));
    if (!answer) {
        return {};
    }
    return {answer->object().value(QLatin1String("x")).toInt(), answer->object().value(QLatin1String("y")).toInt()};
}

WindowId KwinDesktop::windowAt(ScreenPoint p) {
    return windowAtScript(QString::number(p.x), QString::number(p.y));
}

WindowId KwinDesktop::windowAtPointer() {
    // One script reads the pointer and finds its window: each script is a few bus round trips.
    return windowAtScript(QStringLiteral("workspace.cursorPos.x"), QStringLiteral("workspace.cursorPos.y"));
}

WindowId KwinDesktop::windowAtScript(const QString& x, const QString& y) {
    const std::optional<QJsonDocument> answer =
        ask(QStringLiteral("var x = %1, y = %2; var list = workspace.clientList();\n"
                           "list.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });\n"
                           "for (var i = list.length - 1; i >= 0; --i) {\n"
                           "    var c = list[i], g = c.frameGeometry;\n"
                           "    if (c.managed && shown(c) && x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + "
                           "g.height) {\n"
                           "        reply(JSON.stringify({id: String(c.internalId), pid: c.pid})); return;\n"
                           "    }\n"
                           "}\n"
                           "reply('{}');")
                .arg(x, y));
    if (!answer) {
        return 0;
    }
    return idOf(answer->object().value(QLatin1String("id")).toString(),
                answer->object().value(QLatin1String("pid")).toInteger());
}

bool KwinDesktop::onWindow(WindowId w, const QString& body) {
    const QString uuid = uuidOf(w);
    if (uuid.isEmpty()) {
        return false;
    }
    const std::optional<QJsonDocument> answer =
        ask(QStringLiteral("var c = byId(%1); if (!c) { reply('{}'); return; }\n%2\nreply('{\"done\": true}');")
                .arg(jsString(uuid), body));
    return answer && answer->object().value(QLatin1String("done")).toBool();
}

ShowState KwinDesktop::showState(WindowId w) {
    const QString uuid = uuidOf(w);
    if (uuid.isEmpty()) {
        return ShowState::Unknown;
    }
    const std::optional<QJsonDocument> answer = ask(
        QStringLiteral("var c = byId(%1); if (!c) { reply('{}'); return; }\n"
                       "var g = c.frameGeometry, a = workspace.clientArea(KWin.MaximizeArea, c);\n"
                       "reply(JSON.stringify({state: c.minimized ? 2 : (g.width >= a.width && g.height >= a.height ? 3 "
                       ": 1)}));")
            .arg(jsString(uuid)));
    if (!answer) {
        return ShowState::Unknown;
    }
    switch (answer->object().value(QLatin1String("state")).toInt()) {
    case 1:
        return ShowState::Normal;
    case 2:
        return ShowState::Minimised;
    case 3:
        return ShowState::Maximised;
    default:
        return ShowState::Unknown;
    }
}

void KwinDesktop::showWindow(WindowId w, ShowState state) {
    switch (state) {
    case ShowState::Maximised:
        onWindow(w, QStringLiteral("c.minimized = false; c.setMaximize(true, true);"));
        break;
    case ShowState::Minimised:
        onWindow(w, QStringLiteral("c.minimized = true;"));
        break;
    case ShowState::Normal:
        onWindow(w, QStringLiteral("c.minimized = false; c.setMaximize(false, false);"));
        break;
    case ShowState::Unknown:
        break;
    }
}

bool KwinDesktop::closeWindow(WindowId w) {
    // The window's own close request, as its close button sends it.
    return w == 0 || onWindow(w, QStringLiteral("c.closeWindow();"));
}

Result KwinDesktop::showDesktop(bool show) {
    // KWin's own call to show the desktop did nothing here; its shortcut toggles it.
    if (show == m_desktopShown) {
        return Result::Ok();
    }
    if (!m_bus.invokeShortcut(QStringLiteral("Show Desktop"))) {
        return Result::Failed("KWin ne répond pas : le bureau n'est pas montré.");
    }
    m_desktopShown = show;
    return Result::Ok();
}

Result KwinDesktop::arrange(int layout) {
    const qint64 own = QCoreApplication::applicationPid();
    const std::optional<QJsonDocument> answer = ask(
        QStringLiteral("var out = {windows: [], monitors: []};\n"
                       "var list = workspace.clientList();\n"
                       "for (var i = 0; i < list.length; ++i) {\n"
                       "    var c = list[i];\n"
                       "    if (c.normalWindow && shown(c) && c.moveable && c.pid !== %1)\n"
                       "        out.windows.push({id: String(c.internalId), r: rect(c.frameGeometry)});\n"
                       "}\n"
                       "for (var s = 0; s < workspace.numScreens; ++s) {\n"
                       "    out.monitors.push({area: rect(workspace.clientArea(KWin.ScreenArea, s, "
                       "workspace.currentDesktop)),\n"
                       "        work: rect(workspace.clientArea(KWin.PlacementArea, s, workspace.currentDesktop))});\n"
                       "}\n"
                       "reply(JSON.stringify(out));")
            .arg(own));
    if (!answer) {
        return Result::Failed("KWin ne répond pas : les fenêtres ne sont pas rangées.");
    }
    std::vector<Monitor> monitors;
    for (const QJsonValue m : answer->object().value(QLatin1String("monitors")).toArray()) {
        monitors.push_back({rectOf(m.toObject().value(QLatin1String("area")).toObject()),
                            rectOf(m.toObject().value(QLatin1String("work")).toObject())});
    }
    std::vector<ScreenRect> present;
    QStringList ids;
    for (const QJsonValue w : answer->object().value(QLatin1String("windows")).toArray()) {
        present.push_back(rectOf(w.toObject().value(QLatin1String("r")).toObject()));
        ids << w.toObject().value(QLatin1String("id")).toString();
    }
    if (present.empty()) {
        return Result::Ok();
    }
    const std::vector<ScreenRect> wanted = ArrangePerMonitor(monitors, present, static_cast<Layout>(layout));
    QString moves;
    for (std::size_t i = 0; i < wanted.size() && i < static_cast<std::size_t>(ids.size()); ++i) {
        const ScreenRect& r = wanted[i];
        moves += QStringLiteral("move(%1, %2, %3, %4, %5);\n")
                     .arg(jsString(ids[static_cast<qsizetype>(i)]))
                     .arg(r.left)
                     .arg(r.top)
                     .arg(r.width)
                     .arg(r.height);
    }
    const std::optional<QJsonDocument> moved =
        ask(QStringLiteral("function move(id, x, y, w, h) {\n"
                           "    var c = byId(id); if (!c) return;\n"
                           "    c.setMaximize(false, false);\n"
                           "    c.frameGeometry = {x: x, y: y, width: w, height: h};\n"
                           "}\n%1reply('{\"done\": true}');")
                .arg(moves));
    return moved ? Result::Ok() : Result::Failed("KWin ne répond pas : les fenêtres ne sont pas rangées.");
}

Result KwinDesktop::cascade() {
    return arrange(static_cast<int>(Layout::Cascade));
}

Result KwinDesktop::tile(bool horizontal) {
    return arrange(static_cast<int>(horizontal ? Layout::Horizontal : Layout::Vertical));
}

} // namespace qs::kwin

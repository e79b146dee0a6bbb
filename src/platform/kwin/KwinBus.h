#pragma once

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qs::kwin {

// The program's end of its talk with KWin over the session bus: the object the capture's effect
// and the program's window scripts call (interface org.quillstorm.Capture, under a bus name of
// its own, so that a second capture in the session is refused), and the calls the program makes
// to KWin. Calls that do not come from KWin's own connection are refused.
class KwinBus final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillstorm.Capture")
public:
    static constexpr const char* kName = "org.quillstorm.Quillstorm.Capture";

    explicit KwinBus(QObject* parent = nullptr);
    ~KwinBus() override;

    // Takes the bus name and publishes the object; false with error when the bus is missing or
    // another capture holds the name.
    bool publish(QString& error);
    bool published() const { return m_published; }
    void withdraw();

    // What the effect tells.
    std::function<void(const QList<int>& xy)> onStroke;
    std::function<void(int button, bool held)> onHandOn;

    // Runs a KWin script that ends by calling reply(text) (a function the script is given) and
    // returns that text; none when KWin does not run it or it does not answer within a second.
    std::optional<QString> runScript(const QString& body);
    // True while runScript waits: what the effect tells meanwhile waits too.
    bool waiting() const { return m_waiting > 0; }

    // A KWin shortcut by its name ("Window Maximize", "Show Desktop"...).
    bool invokeShortcut(const QString& name);
    // Calls the capture's effect; a call it refuses or that finds no effect returns false.
    bool callEffect(const QString& method, const QList<QVariant>& arguments, QString* error = nullptr);
    void callEffectLater(const QString& method, const QList<QVariant>& arguments);
    // Loads the effect into KWin when it is not there; false with error when KWin has none.
    bool loadEffect(QString& error);

public Q_SLOTS:
    Q_SCRIPTABLE void Stroke(const QList<int>& xy);
    Q_SCRIPTABLE void HandOn(int button, bool held);
    Q_SCRIPTABLE void ScriptReply(const QString& token, const QString& text);

private:
    bool fromKwin();

    bool m_published = false;
    QString m_kwinOwner;
    int m_waiting = 0;
    int m_nextToken = 0;
    QHash<QString, QString> m_replies;
};

} // namespace qs::kwin

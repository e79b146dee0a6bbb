#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace qs::app {

// The running program answers on the session bus under its application id, so that a command
// line (or a second start) can reach it.
inline constexpr const char* kBusName = "org.quillstorm.Quillstorm";
inline constexpr const char* kBusPath = "/org/quillstorm/Quillstorm";
// How long a command line waits for the running program: long enough for a program busy with a
// fade or a box, short enough for a command line.
inline constexpr int kCallTimeoutMs = 5000;

// The running program's side: each call runs its handler on the event loop once the caller has
// its answer, so a quit never leaves the caller waiting.
class InstanceService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillstorm.Quillstorm")
public:
    struct Handlers {
        std::function<void()> show;
        std::function<void()> pause;
        std::function<void()> resume;
        std::function<void()> quit;
        std::function<void()> options;
    };
    explicit InstanceService(Handlers handlers, QObject* parent = nullptr);

    // Takes the name on the session bus. False with the reason when there is no session bus or
    // another program holds the name; the program then runs on without being reachable.
    bool publish(QString& error);

public slots:
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Pause();
    Q_SCRIPTABLE void Resume();
    Q_SCRIPTABLE void Quit();
    // Opens the options window, as the tray menu's "Réglages..." does.
    Q_SCRIPTABLE void Options();

private:
    void later(const std::function<void()>& handler);
    Handlers m_handlers;
};

// The other side. method is one of the service's slots. Returns true when the running program
// answered; otherwise message says why (no session bus, no program running, no answer).
bool CallRunningInstance(const QString& method, QString& message);

} // namespace qs::app

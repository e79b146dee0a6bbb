#pragma once

#include "platform/InstanceChannel.h"

#include <QDBusContext>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace qs::freedesktop {

// The name of the error a program on its way out answers with.
inline constexpr const char* kEndingError = "org.quillstorm.Quillstorm.Error.Ending";

// The object the bus exports. Each call runs the handler from the event loop once D-Bus has sent
// the answer; once the program is ending, each call is answered with kEndingError instead.
class InstanceObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillstorm.Quillstorm")
public:
    InstanceObject(std::function<void(InstanceCommand, const std::string&)> handler, QObject* parent)
        : QObject(parent), m_handler(std::move(handler)) {}

public slots:
    Q_SCRIPTABLE void Show() { later(InstanceCommand::Show); }
    Q_SCRIPTABLE void Pause() { later(InstanceCommand::Pause); }
    Q_SCRIPTABLE void Resume() { later(InstanceCommand::Resume); }
    Q_SCRIPTABLE void Quit() { later(InstanceCommand::Quit); }
    // Opens the options window, as the tray menu's "Réglages..." does.
    Q_SCRIPTABLE void Options() { later(InstanceCommand::Options); }
    // Merges the patrons of a patron file into the table, as "Importer…" does.
    Q_SCRIPTABLE void Import(const QString& file) { later(InstanceCommand::Import, file.toStdString()); }
    // Writes every patron into a patron file, as "Exporter…" does.
    Q_SCRIPTABLE void Export(const QString& file) { later(InstanceCommand::Export, file.toStdString()); }

    void withdraw() { m_ending = true; }

private:
    void later(InstanceCommand command, std::string file = {}) {
        if (m_ending) {
            if (calledFromDBus()) {
                sendErrorReply(QString::fromLatin1(kEndingError), QString::fromUtf8(kEndingMessage));
            }
            return;
        }
        QTimer::singleShot(0, this, [this, command, file = std::move(file)] {
            // An end that came in between: nothing of the program is left to carry it out.
            if (!m_ending) {
                m_handler(command, file);
            }
        });
    }
    std::function<void(InstanceCommand, const std::string&)> m_handler;
    bool m_ending = false;
};

} // namespace qs::freedesktop

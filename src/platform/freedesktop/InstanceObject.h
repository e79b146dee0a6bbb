#pragma once

#include "platform/InstanceChannel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace qs::freedesktop {

// The object the bus exports. Each call runs the handler from the event loop once D-Bus has sent
// the answer.
class InstanceObject : public QObject {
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

private:
    void later(InstanceCommand command, std::string file = {}) {
        QTimer::singleShot(0, this, [this, command, file = std::move(file)] { m_handler(command, file); });
    }
    std::function<void(InstanceCommand, const std::string&)> m_handler;
};

} // namespace qs::freedesktop

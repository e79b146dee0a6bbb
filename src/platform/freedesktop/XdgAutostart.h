#pragma once

#include "platform/Autostart.h"

#include <QString>

namespace qs::freedesktop {

// One argument of a desktop entry's Exec key, written as the key file holds it: quoted where the
// launcher would split or expand it, "%" doubled, backslashes escaped for the key file.
QString DesktopExecArgument(const QString& argument);

// The user's start-at-login entry that runs executable.
QString AutostartEntry(const QString& executable);

// $XDG_CONFIG_HOME/autostart/<id>.desktop (~/.config/autostart/ by default).
QString AutostartFile();

// The start at login as the user's XDG autostart entry; nothing goes into the system-wide folder.
class XdgAutostart final : public Autostart {
public:
    Result set(bool on, const std::string& executable, std::string& done) override;
};

} // namespace qs::freedesktop

#pragma once

#include <QString>

namespace qs::app {

// The program's reverse-DNS id: the name of its desktop entries, icon and metainfo.
inline constexpr const char* kApplicationId = "org.quillstorm.Quillstorm";

// One argument of a desktop entry's Exec key, written as the key file holds it: quoted where the
// launcher would split or expand it, "%" doubled, backslashes escaped for the key file.
QString DesktopExecArgument(const QString& argument);

// The user's start-at-login entry that runs executable.
QString AutostartEntry(const QString& executable);

// $XDG_CONFIG_HOME/autostart/<id>.desktop (~/.config/autostart/ by default).
QString AutostartFile();

// Writes (on) or removes (off) the user's entry; nothing goes into the system-wide folder.
// message receives the one line to tell the user: what was done, or why it failed.
bool SetAutostart(bool on, const QString& executable, QString& message);

} // namespace qs::app

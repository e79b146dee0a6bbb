#pragma once

#include <QString>
#include <QUrl>

namespace qs::freedesktop {

// What opening a "P:" payload (or a Run dialog entry) means: start a program (an executable file
// that is a compiled program or a "#!" script), hand a document (whatever its execute bit),
// folder or URL to the desktop's default handler, or nothing with a reason.
struct OpenTarget {
    enum class Kind { Program, Url, Nothing };
    Kind kind = Kind::Nothing;
    QString program; // absolute path of the executable for Program
    QUrl url;        // for Url
    QString error;   // French, for Nothing
};

// The payload is taken exactly as written: no quoting, no arguments, no command shell. A bare
// name without "/" is a command looked up in the absolute folders of PATH only; a relative path
// with a "/" starts from the home folder, as does "~/"; the working folder never counts.
OpenTarget ResolveOpenTarget(const QString& payload);

} // namespace qs::freedesktop

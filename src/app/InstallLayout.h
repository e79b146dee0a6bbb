#pragma once

#include <QString>

namespace qs::app {

// Where the program's companion files lie, found from the folder of the running executable so
// that a build tree, an install prefix and an unpacked package all work wherever they sit.
struct InstallLayout {
    // libQuillstorm.so or Quillstorm.dll, for the capture.
    QString captureLibrary;
    // The folder of OCRAEXT.TTF.
    QString fontFolder;
};

// Each file is looked for first where an install puts it (bin/../lib/<architecture>/quillstorm,
// bin/../share/quillstorm), then beside the executable, as in the build tree. When a file is in
// neither place, the install place is given, so that the message about it names where the
// package would have put it.
InstallLayout FindInstallLayout(const QString& executableFolder);

} // namespace qs::app

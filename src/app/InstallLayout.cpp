#include "InstallLayout.h"

#include "ui/common/InstallFont.h"

#include <QDir>
#include <QFileInfo>

namespace qs::app {

namespace {

// Relative to the executable's folder; set by the build from the install directories.
constexpr const char* kLibraryFromBin = QS_LIBRARY_FROM_BIN;
constexpr const char* kDataFromBin = QS_DATA_FROM_BIN;

QString findFolder(const QDir& bin, const char* installed, const QString& fileName) {
    QString installedFolder = QDir::cleanPath(bin.filePath(QString::fromUtf8(installed)));
    if (QFileInfo::exists(QDir(installedFolder).filePath(fileName))) {
        return installedFolder;
    }
    if (QFileInfo::exists(bin.filePath(fileName))) {
        return bin.path();
    }
    return installedFolder;
}

} // namespace

InstallLayout FindInstallLayout(const QString& executableFolder) {
    const QDir bin(executableFolder);
    const QString library = QStringLiteral(QS_CAPTURE_LIBRARY);
    return {QDir(findFolder(bin, kLibraryFromBin, library)).filePath(library),
            findFolder(bin, kDataFromBin, QString::fromLatin1(ui::kFontFileName))};
}

} // namespace qs::app

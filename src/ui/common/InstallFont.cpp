#include "ui/common/InstallFont.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFontDatabase>

namespace qs::ui {

QString InstallFont(Dialogs& dialogs, const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFontFileName));
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        dialogs.messageBox("Police non charger", "QS Erreur:", mb::kOkError);
        return {};
    }
    return families.first();
}

} // namespace qs::ui

#include "ui/common/InstallFont.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>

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

void InstallMenuFont(const QString& folder) {
    if (!QFontDatabase::hasFamily(QString::fromLatin1(kMenuFontFamily))) {
        QFontDatabase::addApplicationFont(QDir(folder).filePath(QString::fromLatin1(kMenuFontFileName)));
    }
}

QFont MenuFont() {
    QFont font(QString::fromLatin1(kMenuFontFamily), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void NarrowToDesignAdvance(QFont& font) {
    font.setStretch(100);
    const int em = QFontInfo(font).pixelSize();
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    if (em <= 0 || advance <= kDesignAdvanceEm * em) {
        return;
    }
    // Rounded down: a hair narrower than the design rather than a hair wider.
    font.setStretch(std::max(1, static_cast<int>(100.0 * kDesignAdvanceEm * em / advance)));
}

} // namespace qs::ui

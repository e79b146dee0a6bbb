#include "StatusLog.h"

#include "ui/mainwindow/QS.h"

#include <QFile>

void logStatusChanges(qs::ui::QS& window, const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    QObject::connect(&window, &qs::ui::QS::statusChanged, &window, [path](const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QString line = text;
            f.write(line.replace(QLatin1Char('\n'), QLatin1String(" / ")).toUtf8() + "\n");
        }
    });
}

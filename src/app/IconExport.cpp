// Build tool: writes the program's icon as the PNG files of the hicolor icon theme,
// <folder>/<N>x<N>/apps/<name>.png, painted by the same code that paints the window's icon.
#include "ui/library/StateIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <icon name>\n", argv[0]);
        return 2;
    }
    // Painting needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : qs::ui::kStateIconSizes) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = folder.filePath(apps + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!folder.mkpath(apps) || !qs::ui::paintStateIcon(qs::ui::StateIcon::On, size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}

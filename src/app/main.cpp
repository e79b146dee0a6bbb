// The composition root: picks the desktop back-end and builds the windows.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Quillstorm : la capture des gestes n'est pas encore disponible."));
    placeholder.setWindowTitle(QStringLiteral("Quillstorm"));
    placeholder.show();
    return QApplication::exec();
}

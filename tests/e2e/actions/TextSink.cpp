// A plain text window that keeps what it receives in a file:
//   qs_text_sink TITLE TEXTFILE [KEYLOG]
// TEXTFILE holds the whole text after every change; KEYLOG gets one line per key press with
// its keysym in hex and the modifiers held.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>

#include <cstdio>

namespace {

class Sink : public QPlainTextEdit {
public:
    Sink(QString textFile, QString keyLog) : m_textFile(std::move(textFile)), m_keyLog(std::move(keyLog)) {
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            QSaveFile f(m_textFile);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(toPlainText().toUtf8());
                f.commit();
            }
        });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_keyLog.isEmpty()) {
            QFile log(m_keyLog);
            if (log.open(QIODevice::Append)) {
                log.write(QStringLiteral("0x%1 mods 0x%2\n")
                              .arg(e->nativeVirtualKey(), 0, 16)
                              .arg(static_cast<unsigned>(e->modifiers()), 0, 16)
                              .toUtf8());
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    QString m_textFile;
    QString m_keyLog;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: qs_text_sink TITLE TEXTFILE [KEYLOG]\n");
        return 2;
    }
    Sink sink(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    sink.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    sink.resize(420, 260);
    sink.show();
    return QApplication::exec();
}

// A plain text window that keeps what it receives in a file:
//   qs_text_sink TITLE TEXTFILE [KEYLOG]
// TEXTFILE holds the whole text, at most 50 ms after a change; KEYLOG gets one line per key
// press with its keysym in hex and the modifiers held. "closed" on stdout when the window is
// asked to close (Qt 6.4 on Wayland may then hang in its own teardown, so the end of the process
// says nothing).
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace {

class Sink : public QPlainTextEdit {
public:
    Sink(QString textFile, QString keyLog) : m_textFile(std::move(textFile)), m_keyLog(std::move(keyLog)) {
        // At most every 50 ms while the text changes, and once more when it stops: a long text
        // typed in a burst would otherwise rewrite the whole file for every character.
        m_writeLater.setSingleShot(true);
        m_writeLater.setInterval(50);
        connect(&m_writeLater, &QTimer::timeout, this, &Sink::write);
        m_sinceWrite.start();
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (m_sinceWrite.elapsed() >= 50) {
                write();
            } else if (!m_writeLater.isActive()) {
                m_writeLater.start();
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

    void closeEvent(QCloseEvent* e) override {
        std::puts("closed");
        std::fflush(stdout);
        QPlainTextEdit::closeEvent(e);
    }

private:
    void write() {
        m_writeLater.stop();
        m_sinceWrite.restart();
        QSaveFile f(m_textFile);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(toPlainText().toUtf8());
            f.commit();
        }
    }

    QString m_textFile;
    QString m_keyLog;
    QTimer m_writeLater;
    QElapsedTimer m_sinceWrite;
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

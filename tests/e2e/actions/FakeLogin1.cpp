// A stand-in of the login manager on a private bus, for the desktop tests:
//   qs_fake_login1 BUS_ADDRESS CALLS_FILE
// Owns the login manager's name on that bus, appends one line per call to CALLS_FILE
// ("LockSession 7") and prints "ready" once it answers.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>

#include <cstdio>

namespace {

class Manager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit Manager(QString callsFile) : m_callsFile(std::move(callsFile)) {}
public slots:
    void LockSession(const QString& id) { note(QStringLiteral("LockSession ") + id); }

private:
    void note(const QString& line) {
        QFile f(m_callsFile);
        if (f.open(QIODevice::Append)) {
            f.write((line + QLatin1Char('\n')).toUtf8());
        }
    }
    QString m_callsFile;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: qs_fake_login1 BUS_ADDRESS CALLS_FILE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("bus"));
    Manager manager(QString::fromLocal8Bit(argv[2]));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "qs_fake_login1: cannot serve on %s\n", argv[1]);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "FakeLogin1.moc"

#include "platform/freedesktop/PowerControl.h"

#include "platform/fake/FakeShellDialogs.h"
#include "platform/freedesktop/DesktopShell.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qs::freedesktop {
namespace {

// Stand-ins of the login manager and of one session, on a private bus.
class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls;
public slots:
    void PowerOff(bool interactive) { calls << QStringLiteral("PowerOff %1").arg(interactive); }
    void Reboot(bool interactive) { calls << QStringLiteral("Reboot %1").arg(interactive); }
    void LockSession(const QString& id) { calls << QStringLiteral("LockSession %1").arg(id); }
    QDBusObjectPath GetSessionByPID(uint) {
        calls << QStringLiteral("GetSessionByPID");
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c7"));
    }
};

class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    QStringList* calls = nullptr;
public slots:
    void Terminate() { *calls << QStringLiteral("Terminate"); }
};

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList* calls = nullptr;
public slots:
    void Lock() { *calls << QStringLiteral("ScreenSaver Lock"); }
};

class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                               "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                               "<policy context=\"default\"><allow send_destination=\"*\"/><allow "
                               "receive_sender=\"*\"/><allow own=\"*\"/>"
                               "</policy></busconfig>")
                    .arg(m_dir.path())
                    .toUtf8());
        f.close();
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                       QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted(5000)) {
            GTEST_SKIP() << "dbus-daemon is not available";
        }
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login1"));
        ASSERT_TRUE(service.isConnected());
        m_session.calls = &m_manager.calls;
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1/session/c7"), &m_session,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    }

    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }

    QDBusConnection client() { return QDBusConnection::connectToBus(m_address, QStringLiteral("client")); }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    FakeManager m_manager;
    FakeSession m_session;
};

// Asks power for choice and waits for the answer: "ok" or the reason of the refusal.
QString answerTo(PowerControl& power, SessionEnd::Choice choice) {
    QString answer;
    power.request(choice, [&](const Result& r) { answer = QString::fromStdString(r.ok() ? "ok" : r.message()); });
    return QTest::qWaitFor([&] { return !answer.isEmpty(); }, 3000) ? answer : QStringLiteral("no answer");
}

TEST_F(PrivateBus, EachChoiceReachesTheLoginManagerAndARefusalSaysWhy) {
    PowerControl power(client());
    for (const SessionEnd::Choice choice :
         {SessionEnd::Choice::PowerOff, SessionEnd::Choice::Reboot, SessionEnd::Choice::LogOut}) {
        EXPECT_EQ(answerTo(power, choice), QStringLiteral("ok"));
    }
    EXPECT_EQ(m_manager.calls, (QStringList{QStringLiteral("PowerOff 1"), QStringLiteral("Reboot 1"),
                                            QStringLiteral("GetSessionByPID"), QStringLiteral("Terminate")}));

    QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login1"))
        .unregisterService(QStringLiteral("org.freedesktop.login1"));
    const QString refused = answerTo(power, SessionEnd::Choice::PowerOff);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Arrêt refusé"))) << refused.toStdString();
    EXPECT_TRUE(answerTo(power, SessionEnd::Choice::LogOut).startsWith(QStringLiteral("Fermeture de session refusé")));
    EXPECT_EQ(m_manager.calls.size(), 4);
}

TEST_F(PrivateBus, LockingAsksForThisSessionAndSaysWhyItCannot) {
    PowerControl power(client());
    QStringList answers;
    const auto lock = [&] {
        power.lockSession([&](const QString& problem) { answers << problem; });
        return QTest::qWaitFor([&] { return !answers.isEmpty(); }, 3000);
    };
    qputenv("XDG_SESSION_ID", "c7");
    ASSERT_TRUE(lock());
    EXPECT_EQ(answers, QStringList{QString()});
    EXPECT_EQ(m_manager.calls, QStringList{QStringLiteral("LockSession c7")});

    QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login1"))
        .unregisterService(QStringLiteral("org.freedesktop.login1"));
    answers.clear();
    ASSERT_TRUE(lock());
    EXPECT_TRUE(answers.at(0).startsWith(QStringLiteral("Verrouillage refusé"))) << answers.at(0).toStdString();
    qunsetenv("XDG_SESSION_ID");

    PowerControl noBus(QDBusConnection(QStringLiteral("none")));
    answers.clear();
    noBus.lockSession([&](const QString& problem) { answers << problem; });
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.at(0).contains(QStringLiteral("injoignable")));
}

TEST_F(PrivateBus, TheScreenSaverLocksWhereTheLoginManagerCannot) {
    FakeScreenSaver saver;
    saver.calls = &m_manager.calls;
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login1"));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QStringList answers;
    const auto lock = [&](DesktopShell& shell) {
        answers.clear();
        shell.lockSession([&](const Result& r) { answers << QString::fromStdString(r.ok() ? "ok" : r.message()); });
        return QTest::qWaitFor([&] { return !answers.isEmpty(); }, 3000);
    };
    const QDBusConnection none(QStringLiteral("none"));
    qunsetenv("XDG_SESSION_ID"); // the caller's own session

    fake::FakeShellDialogs dialogs;
    DesktopShell withLogin(client(), client(), dialogs);
    ASSERT_TRUE(lock(withLogin));
    EXPECT_EQ(answers, QStringList{QStringLiteral("ok")});
    DesktopShell withoutLogin(none, client(), dialogs);
    ASSERT_TRUE(lock(withoutLogin));
    EXPECT_EQ(answers, QStringList{QStringLiteral("ok")});
    EXPECT_EQ(m_manager.calls, (QStringList{QStringLiteral("LockSession "), QStringLiteral("ScreenSaver Lock")}));

    service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(lock(withoutLogin));
    EXPECT_TRUE(answers.at(0).startsWith(QStringLiteral("Verrouillage impossible"))) << answers.at(0).toStdString();
    DesktopShell nothing(none, none, dialogs);
    ASSERT_TRUE(lock(nothing));
    EXPECT_TRUE(answers.at(0).startsWith(QStringLiteral("Verrouillage impossible"))) << answers.at(0).toStdString();
    EXPECT_EQ(m_manager.calls.size(), 2);
}

TEST(PowerControl, NoBusIsReportedNotIgnored) {
    PowerControl power(QDBusConnection(QStringLiteral("none")));
    QStringList answers;
    power.request(SessionEnd::Choice::Reboot, [&](const Result& r) { answers << QString::fromStdString(r.message()); });
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.at(0).contains(QStringLiteral("injoignable")));
}

} // namespace
} // namespace qs::freedesktop

#include "PowerControlTest.moc"

#include "platform/freedesktop/PowerControl.h"

#include "platform/freedesktop/DesktopShell.h"
#include "platform/freedesktop/ShutdownDialog.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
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

TEST_F(PrivateBus, EachChoiceReachesTheLoginManager) {
    PowerControl power(client());
    QSignalSpy accepted(&power, &PowerControl::accepted);
    power.powerOff();
    ASSERT_TRUE(accepted.wait(3000));
    power.reboot();
    ASSERT_TRUE(accepted.wait(3000));
    power.logOut();
    ASSERT_TRUE(accepted.wait(3000));
    EXPECT_EQ(m_manager.calls, (QStringList{QStringLiteral("PowerOff 1"), QStringLiteral("Reboot 1"),
                                            QStringLiteral("GetSessionByPID"), QStringLiteral("Terminate")}));
}

TEST_F(PrivateBus, TheDialogSendsTheChoiceAndShowsARefusal) {
    PowerControl power(client());
    ShutdownDialog dialog(power);
    dialog.show();
    QSignalSpy accepted(&power, &PowerControl::accepted);
    dialog.button(ShutdownDialog::kReboot)->click();
    ASSERT_TRUE(accepted.wait(3000));
    EXPECT_EQ(m_manager.calls, QStringList{QStringLiteral("Reboot 1")});
    EXPECT_FALSE(dialog.isVisible());

    QDBusConnection::connectToBus(m_address, QStringLiteral("fake-login1"))
        .unregisterService(QStringLiteral("org.freedesktop.login1"));
    dialog.show();
    QSignalSpy failed(&power, &PowerControl::failed);
    dialog.button(ShutdownDialog::kPowerOff)->click();
    ASSERT_TRUE(failed.wait(3000));
    EXPECT_TRUE(dialog.isVisible());
    dialog.button(ShutdownDialog::kCancel)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_manager.calls.size(), 1);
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

    DesktopShell withLogin(client(), client());
    ASSERT_TRUE(lock(withLogin));
    EXPECT_EQ(answers, QStringList{QStringLiteral("ok")});
    DesktopShell withoutLogin(none, client());
    ASSERT_TRUE(lock(withoutLogin));
    EXPECT_EQ(answers, QStringList{QStringLiteral("ok")});
    EXPECT_EQ(m_manager.calls, (QStringList{QStringLiteral("LockSession "), QStringLiteral("ScreenSaver Lock")}));

    service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(lock(withoutLogin));
    EXPECT_TRUE(answers.at(0).startsWith(QStringLiteral("Verrouillage impossible"))) << answers.at(0).toStdString();
    DesktopShell nothing(none, none);
    ASSERT_TRUE(lock(nothing));
    EXPECT_TRUE(answers.at(0).startsWith(QStringLiteral("Verrouillage impossible"))) << answers.at(0).toStdString();
    EXPECT_EQ(m_manager.calls.size(), 2);
}

TEST(PowerControl, NoBusIsReportedNotIgnored) {
    PowerControl power(QDBusConnection(QStringLiteral("none")));
    QSignalSpy failed(&power, &PowerControl::failed);
    power.powerOff();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("injoignable")));
}

} // namespace
} // namespace qs::freedesktop

#include "PowerControlTest.moc"

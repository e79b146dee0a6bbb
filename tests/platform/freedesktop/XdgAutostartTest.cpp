#include "platform/freedesktop/XdgAutostart.h"

#include "platform/posix/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace qs::freedesktop {
namespace {

TEST(DesktopExecArgument, QuotesAndEscapesWhatTheLauncherWouldReadOtherwise) {
    const struct {
        QString in;
        QString out; // as the key file holds it
    } cases[] = {
        {"/usr/bin/quillstorm", "/usr/bin/quillstorm"},
        {"/home/a b/quillstorm", "\"/home/a b/quillstorm\""},
        {"/opt/q$x/quillstorm", "\"/opt/q\\\\$x/quillstorm\""},
        {"/opt/q\"x`y/quillstorm", "\"/opt/q\\\\\"x\\\\`y/quillstorm\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/quillstorm", "/opt/100%%/quillstorm"},
        {"/opt/it's/quillstorm", "\"/opt/it's/quillstorm\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopExecArgument(c.in), c.out) << c.in.toStdString();
    }
}

class AutostartFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }
    QString entry() const {
        return QDir(m_config.path()).filePath(QStringLiteral("autostart/org.quillstorm.Quillstorm.desktop"));
    }
    QTemporaryDir m_config;
    QByteArray m_saved;
};

TEST_F(AutostartFolder, OnWritesTheUserEntryAndOffRemovesIt) {
    XdgAutostart autostart;
    std::string message;
    ASSERT_EQ(AutostartFile(), entry());
    const Result on = autostart.set(true, "/opt/q s/quillstorm", message);
    ASSERT_TRUE(on) << on.message();
    QFile f(entry());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QLatin1String("[Desktop Entry]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nExec=\"/opt/q s/quillstorm\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nType=Application\n")));
    // A second "on" rewrites the same entry; the path of a moved program replaces the old one.
    ASSERT_TRUE(autostart.set(true, "/usr/bin/quillstorm", message));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QLatin1String("\nExec=/usr/bin/quillstorm\n")));

    ASSERT_TRUE(autostart.set(false, {}, message));
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_NE(message.find("effacé"), std::string::npos) << message;
    // Off when it is already off is no failure, and says so.
    ASSERT_TRUE(autostart.set(false, {}, message));
    EXPECT_NE(message.find("absent"), std::string::npos) << message;
}

TEST_F(AutostartFolder, AFolderThatCannotBeMadeIsAFailureWithItsReason) {
    // A plain file where the autostart folder should be.
    QFile blocker(QDir(m_config.path()).filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::string message;
    const Result on = XdgAutostart().set(true, "/usr/bin/quillstorm", message);
    EXPECT_FALSE(on);
    EXPECT_NE(on.message().find("autostart"), std::string::npos) << on.message();
}

TEST_F(AutostartFolder, OffIsAFailureWhenTheFolderCannotBeRead) {
    std::string message;
    ASSERT_TRUE(XdgAutostart().set(true, "/usr/bin/quillstorm", message));
    // What the system answers when ~/.config cannot be read; steered, so that root sees it too.
    const struct {
        int error;
        bool ok;
        const char* told; // in the message or the failure
    } cases[] = {
        {EACCES, false, "peut-être encore"},
        {EIO, false, "peut-être encore"},
        {ENOENT, true, "absent"},
        {ENOTDIR, true, "absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        posix::SystemCalls calls = posix::RealSystemCalls();
        calls.unlink = [error = c.error](const char*) {
            errno = error;
            return -1;
        };
        const posix::ScopedSystemCalls steered(calls);
        message.clear();
        const Result off = XdgAutostart().set(false, {}, message);
        EXPECT_EQ(off.ok(), c.ok);
        EXPECT_NE((c.ok ? message : off.message()).find(c.told), std::string::npos) << off.message() << message;
    }
    EXPECT_TRUE(QFile::exists(entry()));
}

} // namespace
} // namespace qs::freedesktop

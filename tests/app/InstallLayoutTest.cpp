#include "InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qs::app {
namespace {

// Makes the file (and its folders) under root.
void touch(const QDir& root, const QString& relative) {
    const QString path = QDir::cleanPath(root.filePath(relative));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(InstallLayout, FindsEachFileInstalledBesideOrWhereTheInstallWouldPutIt) {
    const QString lib = QStringLiteral("bin/" QS_LIBRARY_FROM_BIN "/libQuillstorm.so");
    const QString font = QStringLiteral("bin/" QS_DATA_FROM_BIN "/OCRAEXT.TTF");
    struct Case {
        const char* name;
        QStringList files;
        QString library;    // expected, relative to the tree
        QString fontFolder; // expected, relative to the tree
    };
    const QString libFolder = QFileInfo(QDir::cleanPath(lib)).path();
    const QString fontFolder = QFileInfo(QDir::cleanPath(font)).path();
    const Case cases[] = {
        {"install prefix", {lib, font}, QDir::cleanPath(lib), fontFolder},
        {"build tree", {"bin/libQuillstorm.so", "bin/OCRAEXT.TTF"}, "bin/libQuillstorm.so", "bin"},
        {"installed wins", {lib, font, "bin/libQuillstorm.so", "bin/OCRAEXT.TTF"}, QDir::cleanPath(lib), fontFolder},
        {"each on its own", {lib, "bin/OCRAEXT.TTF"}, QDir::cleanPath(lib), "bin"},
        {"nothing: the install places", {}, QDir::cleanPath(lib), fontFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tree;
        const QDir root(tree.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
        for (const QString& f : c.files) {
            touch(root, f);
        }
        const InstallLayout layout = FindInstallLayout(root.filePath(QStringLiteral("bin")));
        EXPECT_EQ(layout.captureLibrary, QDir::cleanPath(root.filePath(c.library)));
        EXPECT_EQ(layout.fontFolder, QDir::cleanPath(root.filePath(c.fontFolder)));
    }
    EXPECT_FALSE(libFolder.startsWith(QLatin1String("bin"))) << "the library is installed out of bin/";
}

} // namespace
} // namespace qs::app

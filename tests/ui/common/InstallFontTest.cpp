#include "ui/common/InstallFont.h"

#include "support/FakeDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

TEST(InstallFont, UsesTheFamilyTheFileDeclares) {
    const QString system = QStringLiteral("/usr/share/fonts/truetype/ocr-a/OCRA.ttf");
    if (!QFile::exists(system)) {
        GTEST_SKIP() << "fonts-ocr-a is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(system, QDir(dir.path()).filePath(QStringLiteral("OCRAEXT.TTF"))));
    test::FakeDialogs dialogs;
    EXPECT_EQ(InstallFont(dialogs, dir.path()), QStringLiteral("OCRA"));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST(InstallFont, MissingOrBrokenFileIsTold) {
    QTemporaryDir dir;
    for (bool broken : {false, true}) {
        if (broken) {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("OCRAEXT.TTF")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a font");
        }
        test::FakeDialogs dialogs;
        EXPECT_EQ(InstallFont(dialogs, dir.path()), QString());
        ASSERT_EQ(dialogs.asked.size(), 1U);
        EXPECT_EQ(dialogs.asked[0].text, "Police non charger");
        EXPECT_EQ(dialogs.asked[0].title, "QS Erreur:");
        EXPECT_EQ(dialogs.asked[0].style, mb::kOkError);
    }
}

} // namespace
} // namespace qs::ui

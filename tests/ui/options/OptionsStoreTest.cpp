#include "ui/options/OptionsStore.h"

#include "platform/posix/SystemCalls.h"
#include "support/posix/RefuseNewFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qs::ui {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class OptionsStoreTest : public ::testing::Test {
protected:
    fs::path path(const char* name) const { return fs::path(m_dir.path().toStdString()) / name; }

    static Options everyOptionChanged() {
        Options o;
        o.excludedClasses = {QStringLiteral("VirtualBox Machine"), QStringLiteral("krita,gimp"),
                             QStringLiteral("Éditeur")};
        o.fullscreenPassThrough = true;
        o.holdToDrag = true;
        o.holdMs = 1250;
        o.trail = true;
        o.feedback = true;
        o.gestureButton = 9;
        o.kernelCapture = true;
        o.kernelCaptureAsked = true;
        return o;
    }

    QTemporaryDir m_dir;
};

TEST_F(OptionsStoreTest, AMissingFileGivesTheDefaultsQuietly) {
    OptionsStore store(path("quillstorm.conf"));
    const OptionsStore::Loaded loaded = store.load();
    EXPECT_EQ(loaded.options, Options{});
    EXPECT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
    EXPECT_FALSE(fs::exists(store.file()));
}

TEST_F(OptionsStoreTest, WhatIsSavedComesBackAndUnknownKeysStay) {
    const fs::path file = path("quillstorm.conf");
    writeBytes(file, "[Later]\nWish=kept as it was\n");
    OptionsStore store(file);
    QString error;
    ASSERT_TRUE(store.save(everyOptionChanged(), error)) << error.toStdString();

    OptionsStore again(file);
    const OptionsStore::Loaded loaded = again.load();
    EXPECT_EQ(loaded.options, everyOptionChanged());
    EXPECT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("Wish=kept as it was"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Éditeur"), std::string::npos) << "UTF-8 on disk: " << bytes;

    // Loaded and written back, the file is the same.
    ASSERT_TRUE(again.save(loaded.options, error));
    EXPECT_EQ(readBytes(file), bytes);
}

// An emptied list of excluded classes is written as an empty value, not as Qt's "@Invalid()".
TEST_F(OptionsStoreTest, AnEmptiedExcludedListIsWrittenEmpty) {
    const fs::path file = path("quillstorm.conf");
    OptionsStore store(file);
    QString error;
    ASSERT_TRUE(store.save(everyOptionChanged(), error));
    ASSERT_TRUE(store.save(Options{}, error));
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("ExcludedClasses=\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("@Invalid"), std::string::npos) << bytes;
    const OptionsStore::Loaded loaded = OptionsStore(file).load();
    EXPECT_EQ(loaded.options, Options{});
    EXPECT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
}

TEST_F(OptionsStoreTest, ValuesThatMakeNoSenseKeepTheirDefaultsAndAreNamed) {
    const struct {
        const char* text;
        const char* badKey; // nullptr: read as it is
        Options expected;
    } cases[] = {
        {"[Capture]\nHoldToDrag=true\nHoldMs=50\n", "Capture/HoldMs",
         [] {
             Options o;
             o.holdToDrag = true;
             return o;
         }()},
        {"[Capture]\nHoldMs=abc\n", "Capture/HoldMs", Options{}},
        {"[Capture]\nGestureButton=1\n", "Capture/GestureButton", Options{}},
        {"[Capture]\nGestureButton=2\n", nullptr,
         [] {
             Options o;
             o.gestureButton = 2;
             return o;
         }()},
        {"[Display]\nTrail=maybe\nFeedback=1\n", "Display/Trail",
         [] {
             Options o;
             o.feedback = true;
             return o;
         }()},
        {"[Capture]\nExcludedClasses=\" a \", , a, b\n", nullptr,
         [] {
             Options o;
             o.excludedClasses = {QStringLiteral("a"), QStringLiteral("b")};
             return o;
         }()},
    };
    for (const auto& c : cases) {
        const fs::path file = path("quillstorm.conf");
        writeBytes(file, c.text);
        OptionsStore store(file);
        const OptionsStore::Loaded loaded = store.load();
        EXPECT_EQ(loaded.options, c.expected) << c.text;
        if (c.badKey == nullptr) {
            EXPECT_TRUE(loaded.problem.isEmpty()) << c.text << loaded.problem.toStdString();
        } else {
            EXPECT_TRUE(loaded.problem.contains(QLatin1String(c.badKey))) << c.text << loaded.problem.toStdString();
        }
    }
}

TEST_F(OptionsStoreTest, AnUnreadableFileGivesTheDefaultsAndIsKeptAsideBeforeTheFirstSave) {
    const struct {
        const char* name;
        std::string bytes; // empty: a folder stands where the file should be
    } cases[] = {
        {"garbled.conf", std::string("[Capture\nHoldMs=700\n\xff\xfe", 20)},
        // Binary garbage that the INI reader would take without a word.
        {"binary.conf", std::string("\x7f"
                                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0\x10\x10\0\0",
                                    28)},
        {"nul.conf", std::string("[Capture]\nHoldMs=700\n\0\0\0\0", 26)},
        {"folder.conf", {}},
    };
    for (const auto& c : cases) {
        const fs::path file = path(c.name);
        if (c.bytes.empty()) {
            fs::create_directories(file);
        } else {
            writeBytes(file, c.bytes);
        }
        OptionsStore store(file);
        const OptionsStore::Loaded loaded = store.load();
        EXPECT_EQ(loaded.options, Options{}) << c.name;
        EXPECT_FALSE(loaded.problem.isEmpty()) << c.name;
        if (!c.bytes.empty()) {
            EXPECT_TRUE(loaded.problem.contains(QStringLiteral("mal formé"))) << loaded.problem.toStdString();
            QString error;
            ASSERT_TRUE(store.save(everyOptionChanged(), error)) << error.toStdString();
            EXPECT_EQ(readBytes(file.string() + ".bak"), c.bytes);
            EXPECT_EQ(OptionsStore(file).load().options, everyOptionChanged());
        }
    }
}

TEST_F(OptionsStoreTest, AFailedWriteKeepsTheOldFile) {
    // A name so long that no temporary name fits beside it: the replacement cannot even start.
    const fs::path file = path(std::string(250, 'q').c_str());
    OptionsStore store(file);
    writeBytes(file, "[Display]\nTrail=true\n");
    QString error;
    EXPECT_FALSE(store.save(everyOptionChanged(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(file), "[Display]\nTrail=true\n");

    // A folder that refuses new files (steered: root may write anywhere).
    const fs::path kept = path("kept.conf");
    OptionsStore inRefusingFolder(kept);
    ASSERT_TRUE(inRefusingFolder.save(Options{}, error)) << error.toStdString();
    const std::string before = readBytes(kept);
    posix::SystemCalls calls = posix::RealSystemCalls();
    test::RefuseNewFiles(calls);
    const posix::ScopedSystemCalls refusing(calls);
    error.clear();
    EXPECT_FALSE(inRefusingFolder.save(everyOptionChanged(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(kept), before);
}

} // namespace
} // namespace qs::ui

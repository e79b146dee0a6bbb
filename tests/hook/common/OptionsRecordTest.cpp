#include "hook/common/EntryPoints.h"
#include "platform/HookOptionsRecord.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qs::hook {
namespace {

// A program built against an older header passes a shorter record: the fields it cannot know
// must keep their defaults, and values beyond its size must not be read.
TEST(OptionsRecord, ReadsOnlyWhatTheCallersSizeCovers) {
    QsHookOptions record{};
    record.button = 2;
    record.excludedClasses = "gimp\n\nVirtualBox Machine\n";
    record.fullscreenPassThrough = 1;
    record.holdToDragMs = 300;

    struct Row {
        std::size_t size;
        unsigned button;
        std::vector<std::string> excluded;
        bool fullscreen;
        int holdMs;
    };
    const std::vector<std::string> both{"gimp", "VirtualBox Machine"};
    const Row rows[] = {
        {0, 3, {}, false, 0},
        {offsetof(QsHookOptions, excludedClasses), 2, {}, false, 0},
        {offsetof(QsHookOptions, fullscreenPassThrough), 2, both, false, 0},
        {offsetof(QsHookOptions, holdToDragMs), 2, both, true, 0},
        {sizeof(QsHookOptions), 2, both, true, 300},
    };
    for (const Row& row : rows) {
        record.size = static_cast<std::uint32_t>(row.size);
        CaptureOptions read;
        std::string error;
        ASSERT_TRUE(readOptions(&record, read, error)) << row.size << ": " << error;
        EXPECT_EQ(read.button, row.button) << row.size;
        EXPECT_EQ(read.excludedClasses, row.excluded) << row.size;
        EXPECT_EQ(read.fullscreenPassThrough, row.fullscreen) << row.size;
        EXPECT_EQ(read.holdToDragMs, row.holdMs) << row.size;
    }
}

TEST(OptionsRecord, OutOfRangeValuesChangeNothing) {
    struct Row {
        std::int32_t button;
        std::int32_t holdMs;
        bool accepted;
    };
    const Row rows[] = {{1, 0, false},  {4, 0, false},   {9, 0, true},     {3, 99, false},
                        {3, 100, true}, {3, 2000, true}, {3, 2001, false}, {3, -1, false}};
    for (const Row& row : rows) {
        QsHookOptions record{};
        record.size = sizeof record;
        record.button = row.button;
        record.holdToDragMs = row.holdMs;
        CaptureOptions read;
        read.excludedClasses = {"kept"};
        std::string error;
        EXPECT_EQ(readOptions(&record, read, error), row.accepted) << row.button << " " << row.holdMs;
        EXPECT_EQ(error.empty(), row.accepted) << row.button << " " << row.holdMs;
        if (!row.accepted) {
            EXPECT_EQ(read.excludedClasses, std::vector<std::string>{"kept"});
        }
    }
}

TEST(OptionsRecord, NoRecordMeansTheDefaults) {
    CaptureOptions read;
    read.button = 8;
    std::string error;
    ASSERT_TRUE(readOptions(nullptr, read, error));
    EXPECT_EQ(read, CaptureOptions{});
}

// The program's loaders build the record the library reads: what one writes the other must read
// back, the class list included (a name with a line break in it would read as two classes).
TEST(OptionsRecord, TheLoadersRecordReadsBackAsWritten) {
    qs::HookOptions written;
    written.button = 9;
    written.excludedClasses = {"gimp", "", "VirtualBox Machine", "two\nnames", "Émulateur"};
    written.fullscreenPassThrough = true;
    written.holdToDragMs = 450;
    const qs::HookOptionsRecord record(written);
    CaptureOptions read;
    std::string error;
    ASSERT_TRUE(readOptions(record.get(), read, error)) << error;
    EXPECT_EQ(read.button, 9U);
    EXPECT_EQ(read.excludedClasses, (std::vector<std::string>{"gimp", "VirtualBox Machine", "Émulateur"}));
    EXPECT_TRUE(read.fullscreenPassThrough);
    EXPECT_EQ(read.holdToDragMs, 450);

    const qs::HookOptionsRecord defaults{qs::HookOptions{}};
    ASSERT_TRUE(readOptions(defaults.get(), read, error)) << error;
    EXPECT_EQ(read, CaptureOptions{});
}

} // namespace
} // namespace qs::hook

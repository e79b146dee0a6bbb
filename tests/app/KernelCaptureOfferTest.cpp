#include "KernelCaptureOffer.h"

#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <optional>

namespace qs::app {
namespace {

TEST(KernelCaptureOffer, AskedOnceWhereTheDesktopsCaptureIsBlindAndOnlyAYesTurnsItOn) {
    constexpr KernelCaptureChoice kBlind{true, true};
    const struct {
        const char* name;
        KernelCaptureChoice choice;
        bool askedBefore;
        bool onAlready;
        std::optional<int> answer; // the button pressed; none when no question may come
        bool changed;
        bool kernelAfter;
    } rows[] = {
        {"yes", kBlind, false, false, mb::kYes, true, true},
        {"no", kBlind, false, false, mb::kNo, true, false},
        {"boxClosed", kBlind, false, false, mb::kCancel, true, false},
        {"answeredNoBefore", kBlind, true, false, std::nullopt, false, false},
        {"turnedOnByHand", kBlind, false, true, std::nullopt, true, true},
        {"desktopCaptureSees", {true, false}, false, false, std::nullopt, false, false},
        {"noKernelCaptureHere", {false, true}, false, false, std::nullopt, false, false},
    };
    for (const auto& row : rows) {
        test::FakeDialogs dialogs;
        if (row.answer) {
            dialogs.buttons.push_back(*row.answer);
        }
        ui::Options options;
        options.kernelCaptureAsked = row.askedBefore;
        options.kernelCapture = row.onAlready;
        EXPECT_EQ(OfferKernelCapture(options, row.choice, dialogs), row.changed) << row.name;
        EXPECT_EQ(options.kernelCapture, row.kernelAfter) << row.name;
        EXPECT_EQ(options.kernelCaptureAsked, row.askedBefore || row.changed) << row.name;
        ASSERT_EQ(dialogs.asked.size(), row.answer ? 1U : 0U) << row.name;
        EXPECT_EQ(dialogs.unexpected, 0) << row.name;
        if (row.answer) {
            EXPECT_EQ(dialogs.asked[0].style, mb::kYesNoInformation) << row.name;
        }
        // Whatever the answer, a second start on the same options asks nothing.
        EXPECT_FALSE(OfferKernelCapture(options, row.choice, dialogs)) << row.name;
        EXPECT_EQ(dialogs.asked.size(), row.answer ? 1U : 0U) << row.name;
    }
}

} // namespace
} // namespace qs::app

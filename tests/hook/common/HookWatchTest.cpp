#include "hook/common/HookWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::hook {
namespace {

// One step per entry: "s<t>" a hook procedure ran at t, "r<t>" the hooks were re-installed at t,
// "c<t>,<input>" a check at t with the desktop's last input at that tick. Ticks are offsets from
// the install tick, which may sit just before the 32-bit counter wraps.
struct WatchCase {
    const char* name;
    std::uint32_t installedAt;
    std::vector<std::string> steps;
    std::string expected; // one letter per check: F fine, R re-install, G give up
};

std::string run(const WatchCase& row) {
    HookWatch watch(row.installedAt);
    std::string out;
    for (const auto& step : row.steps) {
        const std::uint32_t a = row.installedAt + static_cast<std::uint32_t>(std::stoul(step.substr(1)));
        if (step[0] == 's') {
            watch.seen(a);
        } else if (step[0] == 'r') {
            watch.reinstalled(a);
        } else {
            const auto comma = step.find(',');
            const std::uint32_t input =
                row.installedAt + static_cast<std::uint32_t>(std::stoul(step.substr(comma + 1)));
            const auto verdict = watch.check(a, input);
            out += verdict == HookWatch::Verdict::Fine ? 'F' : verdict == HookWatch::Verdict::Reinstall ? 'R' : 'G';
        }
    }
    return out;
}

class Watch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(Watch, Verdicts) {
    EXPECT_EQ(run(GetParam()), GetParam().expected);
}

constexpr std::uint32_t kNearWrap = 0xFFFFFF00u;

INSTANTIATE_TEST_SUITE_P(
    Ticks, Watch,
    ::testing::Values(WatchCase{"idleDesktop", 1000, {"c1000,0", "c9000,0"}, "FF"},
                      WatchCase{"everyInputSeen", 1000, {"s200", "c1000,200", "s1500", "c2000,1500"}, "FF"},
                      // Input this recent may still be on its way to the hook procedure.
                      WatchCase{"unseenButRecent", 1000, {"s200", "c1000,700"}, "F"},
                      WatchCase{"unseenInput", 1000, {"s200", "c1000,400"}, "R"},
                      WatchCase{"backAfterReinstall", 1000, {"c1000,400", "r1000", "s1200", "c3000,1200"}, "RF"},
                      WatchCase{"inputBeforeReinstallIgnored", 1000, {"c1000,400", "r1000", "c5000,900"}, "RF"},
                      WatchCase{"neverComesBack",
                                1000,
                                {"c1000,400", "r1000", "c2000,1400", "r2000", "c3000,2400", "r3000", "c4000,3400"},
                                "RRRG"},
                      WatchCase{
                          "oneEventResetsTheCount",
                          1000,
                          {"c1000,400", "r1000", "c2000,1400", "r2000", "s2100", "c3000,2400", "r3000", "c4000,3400"},
                          "RRRR"},
                      WatchCase{"acrossTheWrap", kNearWrap, {"s100", "c1000,300", "s400", "c1000,400"}, "RF"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace qs::hook

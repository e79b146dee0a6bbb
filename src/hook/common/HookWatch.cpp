#include "hook/common/HookWatch.h"

namespace qs::hook {

namespace {

// a - b as a signed distance on the wrapping tick counter.
std::int64_t ticksAfter(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
}

} // namespace

void HookWatch::seen(std::uint32_t now) {
    m_lastSeen = now;
    m_reinstalls = 0;
}

HookWatch::Verdict HookWatch::check(std::uint32_t now, std::uint32_t lastInput) {
    if (ticksAfter(lastInput, m_lastSeen) <= 0 || ticksAfter(now, lastInput) < kGraceMs) {
        return Verdict::Fine;
    }
    return m_reinstalls >= kMaxReinstalls ? Verdict::GiveUp : Verdict::Reinstall;
}

void HookWatch::reinstalled(std::uint32_t now) {
    // Input older than the new hooks is no sign against them.
    m_lastSeen = now;
    ++m_reinstalls;
}

} // namespace qs::hook

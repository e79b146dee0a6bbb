#pragma once

#include <cstdint>

namespace qs::hook {

// Tells when the system has silently dropped the capture's hooks. Windows removes a low-level
// hook whose procedure once answered too slowly and says nothing; the only trace is input that
// the desktop received (its last-input tick moves) while no hook procedure ran. Ticks are the
// 32-bit millisecond counter of the system and may wrap.
class HookWatch {
public:
    enum class Verdict { Fine, Reinstall, GiveUp };

    // A hook that sees nothing at all after this many re-installs in a row is not coming back.
    static constexpr int kMaxReinstalls = 3;
    // Input younger than this may still be on its way to the hook procedure.
    static constexpr std::uint32_t kGraceMs = 500;

    explicit HookWatch(std::uint32_t installedAt) : m_lastSeen(installedAt) {}

    // A hook procedure ran at that tick.
    void seen(std::uint32_t now);
    // lastInput: the desktop's last-input tick.
    Verdict check(std::uint32_t now, std::uint32_t lastInput);
    void reinstalled(std::uint32_t now);

private:
    std::uint32_t m_lastSeen;
    int m_reinstalls = 0;
};

} // namespace qs::hook

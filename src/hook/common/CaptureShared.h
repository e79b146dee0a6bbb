#pragma once

#include "hook/common/EntryPoints.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace qs::hook {

// What the caller's thread asks of a capture thread.
enum class Command { Suspend, Resume, Options, Quit };

// What the caller's thread and a back-end's capture thread share, under one mutex: the options
// asked for, the commands posted and run, whether the thread has ended, and the last error. Only
// how a command wakes the thread is the back-end's.
struct CaptureShared {
    // Caller's thread: hands command to the capture thread and waits until it has run it or has
    // ended, for two seconds at most. send wakes the thread with the command and its number, the
    // lock held; false when it cannot. False when the thread had ended before, could not be woken
    // or did not answer in time.
    bool postAndWait(Command command, const std::function<bool(Command, std::uint64_t)>& send);
    // Capture thread: the command of that number has been run.
    void done(std::uint64_t id);
    // Capture thread: it runs no more commands; whoever waits for one stops waiting.
    void end();
    bool ended() const;

    void request(const CaptureOptions& options);
    CaptureOptions requested() const;
    void setError(const std::string& message);
    std::string error() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_posted = 0;
    std::uint64_t m_done = 0;
    bool m_ended = false;
    std::string m_error;
    // Asked for by the caller's thread, taken up by the capture thread (Command::Options).
    CaptureOptions m_requested;
};

} // namespace qs::hook

#include "hook/common/CaptureShared.h"

#include <chrono>

namespace qs::hook {

namespace {

// Long enough for a capture thread busy with a burst of input; a thread that takes longer is
// stuck, and the caller's user-interface thread must not wait on it.
constexpr auto kCommandTimeout = std::chrono::seconds(2);

} // namespace

bool CaptureShared::postAndWait(Command command, const std::function<bool(Command, std::uint64_t)>& send) {
    std::unique_lock lock(m_mutex);
    if (m_ended) {
        return false;
    }
    const std::uint64_t id = ++m_posted;
    if (!send(command, id)) {
        return false;
    }
    return m_changed.wait_for(lock, kCommandTimeout, [&] { return m_done >= id || m_ended; });
}

void CaptureShared::done(std::uint64_t id) {
    {
        const std::lock_guard lock(m_mutex);
        m_done = id;
    }
    m_changed.notify_all();
}

void CaptureShared::end() {
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

bool CaptureShared::ended() const {
    const std::lock_guard lock(m_mutex);
    return m_ended;
}

void CaptureShared::request(const CaptureOptions& options) {
    const std::lock_guard lock(m_mutex);
    m_requested = options;
}

CaptureOptions CaptureShared::requested() const {
    const std::lock_guard lock(m_mutex);
    return m_requested;
}

void CaptureShared::setError(const std::string& message) {
    const std::lock_guard lock(m_mutex);
    m_error = message;
}

std::string CaptureShared::error() const {
    const std::lock_guard lock(m_mutex);
    return m_error;
}

} // namespace qs::hook

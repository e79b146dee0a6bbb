#include "hook/common/Capture.h"

namespace qs::hook {

void CaptureThread::stopThread() {
    if (m_thread.joinable()) {
        post(Command::Quit);
        m_thread.join();
    }
    releaseResources();
}

Capture::Capture(MakeThread make) : m_make(make), m_thread(make(m_last)) {}

Capture::~Capture() {
    stop();
}

bool Capture::start(std::uint32_t window) {
    if (m_thread->m_thread.joinable()) {
        if (!m_thread->ended()) {
            m_thread->setError("La capture des gestes est déjà démarrée.");
            return false;
        }
        stop();
    }
    m_thread = m_make(m_last);
    m_thread->request(m_options);
    return m_thread->begin(window);
}

bool Capture::setOptions(const CaptureOptions& options) {
    m_options = options;
    m_thread->request(options);
    if (m_thread->m_thread.joinable()) {
        m_thread->post(Command::Options);
    }
    return m_thread->optionsTaken();
}

void Capture::suspend(bool suspended) {
    if (m_thread->m_thread.joinable()) {
        m_thread->post(suspended ? Command::Suspend : Command::Resume);
    }
}

void Capture::stop() {
    m_thread->stopThread();
}

} // namespace qs::hook

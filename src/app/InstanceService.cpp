// The running program's side of the instance service, whatever carries the calls (InstanceBus.cpp
// on the session bus, InstanceBusWin32.cpp on a named pipe).
#include "InstanceBus.h"

#include <QTimer>

namespace qs::app {

InstanceService::InstanceService(Handlers handlers, QObject* parent)
    : QObject(parent), m_handlers(std::move(handlers)) {}

void InstanceService::later(const std::function<void()>& handler) {
    if (handler) {
        QTimer::singleShot(0, this, handler);
    }
}

void InstanceService::Show() {
    later(m_handlers.show);
}

void InstanceService::Pause() {
    later(m_handlers.pause);
}

void InstanceService::Resume() {
    later(m_handlers.resume);
}

void InstanceService::Quit() {
    later(m_handlers.quit);
}

void InstanceService::Options() {
    later(m_handlers.options);
}

} // namespace qs::app

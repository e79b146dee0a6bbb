#include "platform/sway/SwayHookLibrary.h"

#include "hook/common/EntryPoints.h"
#include "hook/sway/SwayCapture.h"
#include "platform/HookOptionsRecord.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace qs::sway {

SwayHookLibrary::SwayHookLibrary(QObject* parent) : QObject(parent) {
    QPointer<SwayHookLibrary> self(this);
    m_capture = std::make_unique<hook::sway::SwayCapture>([self](int kind, int code) {
        // From the capture thread: the sink hears it on the user-interface thread.
        QMetaObject::invokeMethod(
            self.data(),
            [self, kind, code] {
                if (self) {
                    self->deliver(kind, code);
                }
            },
            Qt::QueuedConnection);
    });
}

SwayHookLibrary::~SwayHookLibrary() {
    EndHook();
}

bool SwayHookLibrary::InitHook(HookSink& sink, std::uint64_t) {
    if (m_sink != nullptr) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    if (!m_capture->start()) {
        m_error = m_capture->error();
        return false;
    }
    m_sink = &sink;
    m_error.clear();
    return true;
}

void SwayHookLibrary::DLL_STOP(std::int32_t flag) {
    m_capture->suspend(flag != 0);
}

void SwayHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    count = 0;
    if (first == nullptr) {
        return;
    }
    std::array<hook::StrokePoint, hook::kMaxStrokePoints> points{};
    const std::int32_t n = std::clamp<std::int32_t>(m_capture->lastStroke().copyTo(points.data()), 0, kHookMaxPoints);
    for (std::int32_t i = 0; i < n; ++i) {
        first[i] = {points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y};
    }
    count = n;
}

void SwayHookLibrary::EndHook() {
    m_sink = nullptr;
    m_capture->stop();
}

bool SwayHookLibrary::setOptions(const HookOptions& options) {
    // The library's own reading of the record, so that both captures refuse the same values.
    const HookOptionsRecord record(options);
    hook::CaptureOptions read;
    if (!hook::readOptions(record.get(), read, m_error)) {
        return false;
    }
    if (!m_capture->setOptions(read)) {
        m_error = m_capture->error();
        return false;
    }
    return true;
}

std::optional<ScreenPoint> SwayHookLibrary::lastPointer() const {
    if (const auto p = m_capture->lastPointer()) {
        return ScreenPoint{p->x, p->y};
    }
    return std::nullopt;
}

void SwayHookLibrary::deliver(int kind, int code) {
    if (m_sink == nullptr) {
        return;
    }
    if (kind == QS_HOOK_KEY_DOWN) {
        m_sink->hookKeyDown(code);
    } else if (kind == QS_HOOK_FAILED) {
        m_error = m_capture->error();
        HookSink* sink = m_sink;
        m_sink = nullptr;
        sink->hookFailed(m_error);
    }
}

} // namespace qs::sway

#include "platform/kwin/KwinHookLibrary.h"

#include "platform/kwin/KwinBus.h"
#include "platform/kwin/KwinFakeInput.h"
#include "platform/HookOptionsRecord.h"
#include "hook/common/GestureButtons.h"

#include <QStringList>

#include <algorithm>

#include <linux/input-event-codes.h>

namespace qs::kwin {

KwinHookLibrary::KwinHookLibrary(KwinBus& bus, KwinFakeInput& input) : m_bus(bus), m_input(input) {}

KwinHookLibrary::~KwinHookLibrary() {
    EndHook();
}

bool KwinHookLibrary::InitHook(HookSink& sink, std::uint64_t) {
    if (m_sink != nullptr) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    QString error;
    if (!m_bus.publish(error) || !m_bus.loadEffect(error)) {
        m_error = error.toStdString();
        return false;
    }
    m_bus.onStroke = [this](const QList<int>& xy) { stroke(xy); };
    m_bus.onHandOn = [this](int button, bool held) { handOn(button, held); };
    m_sink = &sink;
    m_suspended = false;
    if (!start()) {
        m_sink = nullptr;
        return false;
    }
    // Connected once the button is taken: KWin answers a new connection only after reading our
    // whole executable twice, and the capture need not wait for that. What the effect tells
    // meanwhile waits in the bus until the event loop runs again.
    std::string inputError;
    if (!m_input.connect(inputError)) {
        // Strokes would work, but clicks could not be given back: the button goes back.
        m_error = inputError;
        EndHook();
        return false;
    }
    m_error.clear();
    return true;
}

bool KwinHookLibrary::start() {
    QStringList excluded;
    for (const std::string& name : m_options.excludedClasses) {
        excluded << QString::fromStdString(name);
    }
    QString error;
    if (!m_bus.callEffect(
            QStringLiteral("Start"),
            {static_cast<int>(m_options.button), excluded, m_options.fullscreenPassThrough, m_options.holdToDragMs},
            &error)) {
        m_error = "L'effet des gestes de KWin refuse la capture : " + error.toStdString();
        return false;
    }
    return true;
}

void KwinHookLibrary::DLL_STOP(std::int32_t flag) {
    if (m_sink == nullptr || m_suspended == (flag != 0)) {
        return;
    }
    m_suspended = flag != 0;
    m_bus.callEffect(m_suspended ? QStringLiteral("Suspend") : QStringLiteral("Resume"), {});
}

void KwinHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    count = 0;
    if (first == nullptr) {
        return;
    }
    const auto n = std::min<std::size_t>(m_last.size(), kHookMaxPoints);
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = {m_last[i].x, m_last[i].y};
    }
    count = static_cast<std::int32_t>(n);
}

void KwinHookLibrary::EndHook() {
    if (m_sink == nullptr) {
        return;
    }
    m_sink = nullptr;
    m_bus.onStroke = nullptr;
    m_bus.onHandOn = nullptr;
    m_bus.callEffect(QStringLiteral("Stop"), {});
    m_bus.withdraw();
}

bool KwinHookLibrary::setOptions(const HookOptions& options) {
    // The library's own reading of the record, so that every capture refuses the same values.
    const HookOptionsRecord record(options);
    hook::CaptureOptions read;
    std::string error;
    if (!hook::readOptions(record.get(), read, error)) {
        m_error = error;
        return false;
    }
    if (hook::GestureButtonCode(read.button) == 0) {
        m_error = "KWin ne sait pas réserver le bouton " + std::to_string(read.button) + " aux gestes.";
        return false;
    }
    m_options = read;
    return m_sink == nullptr || start();
}

bool KwinHookLibrary::lastPointer(std::int32_t& x, std::int32_t& y) const {
    if (m_last.empty()) {
        return false;
    }
    x = m_last.back().x;
    y = m_last.back().y;
    return true;
}

void KwinHookLibrary::stroke(const QList<int>& xy) {
    if (m_sink == nullptr || xy.size() < 4) {
        return;
    }
    m_last.clear();
    for (qsizetype i = 0; i + 1 < xy.size() && m_last.size() < hook::kMaxStrokePoints; i += 2) {
        m_last.push_back({xy[i], xy[i + 1]});
    }
    m_sink->hookKeyDown(hookkey::kStroke);
}

void KwinHookLibrary::handOn(int button, bool held) {
    if (m_sink == nullptr) {
        return;
    }
    // A button the effect does not name is the right one, the gestures' own.
    const std::uint16_t named = hook::GestureButtonCode(static_cast<unsigned>(button));
    const std::uint32_t code = named != 0 ? named : BTN_RIGHT;
    m_input.button(code, true);
    if (!held) {
        m_input.button(code, false);
    }
    // KWin has the press before the effect takes the button again.
    m_input.sync();
    m_bus.callEffectLater(QStringLiteral("Rearm"), {});
}

} // namespace qs::kwin

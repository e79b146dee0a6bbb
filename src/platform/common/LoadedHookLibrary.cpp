#include "platform/common/LoadedHookLibrary.h"

#include "platform/HookOptionsRecord.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace qs {

LoadedHookLibrary::~LoadedHookLibrary() {
    EndHook();
}

bool LoadedHookLibrary::load() {
    if (m_loaded) {
        return true;
    }
    std::string why;
    if (!openFile(why)) {
        m_error = "La bibliothèque de capture " + pathText() + " ne se charge pas : " + why + ".";
        return false;
    }
    Functions functions;
    functions.initHook = reinterpret_cast<decltype(&::InitHook)>(findFunction("InitHook"));
    functions.stop = reinterpret_cast<decltype(&::DLL_STOP)>(findFunction("DLL_STOP"));
    functions.fetch = reinterpret_cast<decltype(&::ENVOIS_BUF_TMP)>(findFunction("ENVOIS_BUF_TMP"));
    functions.endHook = reinterpret_cast<decltype(&::EndHook)>(findFunction("EndHook"));
    functions.lastError = reinterpret_cast<decltype(&::QsHookLastError)>(findFunction("QsHookLastError"));
    functions.setOptions = reinterpret_cast<decltype(&::QsHookSetOptions)>(findFunction("QsHookSetOptions"));
    if (functions.initHook == nullptr || functions.stop == nullptr || functions.fetch == nullptr ||
        functions.endHook == nullptr || functions.lastError == nullptr) {
        m_error = "La bibliothèque de capture " + pathText() + " n'est pas celle de Quillstorm (fonctions manquantes).";
        return false;
    }
    m_functions = functions;
    m_loaded = true;
    return true;
}

std::string LoadedHookLibrary::libraryError() const {
    std::array<char, 1024> buffer{};
    m_functions.lastError(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    return buffer.data();
}

bool LoadedHookLibrary::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    if (m_started) {
        m_error = "La capture des gestes est déjà démarrée.";
        return false;
    }
    if (!load() || !canListen(m_error)) {
        return false;
    }
    if (mainWindow == 0 || mainWindow > 0xffffffffU) {
        m_error = "La capture des gestes a reçu une fenêtre invalide.";
        return false;
    }
    const auto window = static_cast<std::uint32_t>(mainWindow);
    m_filter = listen(window, m_error);
    if (!m_filter) {
        return false;
    }
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
    m_sink = &sink;
    if (m_functions.initHook(window) == 0) {
        m_error = libraryError();
        stopListening();
        m_sink = nullptr;
        return false;
    }
    m_started = true;
    m_error.clear();
    return true;
}

void LoadedHookLibrary::DLL_STOP(std::int32_t flag) {
    if (m_started) {
        m_functions.stop(flag);
    }
}

void LoadedHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    count = 0;
    if (!m_loaded || first == nullptr) {
        return;
    }
    static_assert(sizeof(HookPoint) == sizeof(QsHookPoint) && kHookMaxPoints == QS_HOOK_MAX_POINTS);
    std::array<QsHookPoint, QS_HOOK_MAX_POINTS> points{};
    std::int32_t n = 0;
    m_functions.fetch(points.data(), &n);
    n = std::clamp<std::int32_t>(n, 0, kHookMaxPoints);
    for (std::int32_t i = 0; i < n; ++i) {
        first[i] = {points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y};
    }
    count = n;
}

void LoadedHookLibrary::EndHook() {
    stopListening();
    m_sink = nullptr;
    if (m_started) {
        m_functions.endHook();
        m_started = false;
    }
}

bool LoadedHookLibrary::setOptions(const HookOptions& options) {
    if (!load()) {
        return false;
    }
    if (m_functions.setOptions == nullptr) {
        m_error = "La bibliothèque de capture " + pathText() +
                  " est trop ancienne pour les réglages de la capture : elle garde le bouton droit partout.";
        return false;
    }
    const HookOptionsRecord record(options);
    if (m_functions.setOptions(record.get()) == 0) {
        m_error = libraryError();
        return false;
    }
    return true;
}

void LoadedHookLibrary::stopListening() {
    if (m_filter) {
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
        m_filter.reset();
    }
}

void LoadedHookLibrary::queueNotice(std::int32_t kind, std::int32_t code) {
    QMetaObject::invokeMethod(
        &m_noticeTarget, [this, kind, code] { deliver(kind, code); }, Qt::QueuedConnection);
}

void LoadedHookLibrary::deliver(std::int32_t kind, std::int32_t code) {
    if (m_sink == nullptr) {
        return;
    }
    switch (kind) {
    case QS_HOOK_KEY_DOWN:
        m_sink->hookKeyDown(code);
        break;
    case QS_HOOK_KEY_UP:
        m_sink->hookKeyUp(code);
        break;
    case QS_HOOK_FAILED: {
        m_error = libraryError();
        HookSink* sink = m_sink;
        sink->hookFailed(m_error);
        break;
    }
    default:
        break;
    }
}

} // namespace qs

#pragma once

#include "platform/Geometry.h"
#include "platform/HookLibrary.h"

#include <QObject>

#include <memory>
#include <optional>

namespace qs::hook::sway {
class SwayCapture;
}

namespace qs::sway {

// The sway capture (hook/sway) seen through qs::HookLibrary. It runs inside the program, not in a
// library loaded by name: its notices come from its thread to the sink on the user-interface
// thread, queued, whether the main window is shown or hidden. The main window's id is not used.
class SwayHookLibrary final : public QObject, public HookLibrary {
    Q_OBJECT
public:
    explicit SwayHookLibrary(QObject* parent = nullptr);
    ~SwayHookLibrary() override;

    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

    // Where the capture last saw the pointer (sway tells no one else), in layout pixels.
    std::optional<ScreenPoint> lastPointer() const;

private:
    void deliver(int kind, int code);

    std::unique_ptr<hook::sway::SwayCapture> m_capture;
    HookSink* m_sink = nullptr;
    std::string m_error;
};

} // namespace qs::sway

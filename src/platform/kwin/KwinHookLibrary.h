#pragma once

#include "hook/common/EntryPoints.h"
#include "hook/common/StrokeRecorder.h"
#include "platform/HookLibrary.h"

#include <QList>

#include <string>
#include <vector>

namespace qs::kwin {

class KwinBus;
class KwinFakeInput;

// The capture on KWin seen through qs::HookLibrary: the program's effect inside KWin takes the
// gesture button and sends each stroke over the session bus; a press it gives back is sent to the
// window under the pointer through fake input, after which the effect takes the button again.
// Notices reach the sink on the user-interface thread, where the bus delivers them.
class KwinHookLibrary final : public HookLibrary {
public:
    KwinHookLibrary(KwinBus& bus, KwinFakeInput& input);
    ~KwinHookLibrary() override;

    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

    // Where the last stroke ended, in screen pixels; false before any.
    bool lastPointer(std::int32_t& x, std::int32_t& y) const;

private:
    bool start();
    void stroke(const QList<int>& xy);
    void handOn(int button, bool held);

    KwinBus& m_bus;
    KwinFakeInput& m_input;
    HookSink* m_sink = nullptr;
    hook::CaptureOptions m_options;
    bool m_suspended = false;
    std::vector<hook::StrokePoint> m_last;
    std::string m_error;
};

} // namespace qs::kwin

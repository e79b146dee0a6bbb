#pragma once

#include "platform/HookLibrary.h"

namespace qs {

// Stands in for the capture library in builds that do not carry one: starts, never reports a
// stroke, hands over an empty stroke.
class NoCapture final : public HookLibrary {
public:
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override {}
    std::string lastError() const override { return {}; }
};

} // namespace qs

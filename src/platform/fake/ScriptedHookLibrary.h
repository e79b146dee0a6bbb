#pragma once

#include "platform/HookLibrary.h"

#include <string>
#include <vector>

namespace qs {

// Behaves like the capture library as the main window sees it, with strokes and keys fed by a
// test. Every call is written to a transcript ("InitHook|DLL_STOP 1|ENVOIS_BUF_TMP 3|EndHook|
// setOptions").
class ScriptedHookLibrary final : public HookLibrary {
public:
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

    // Makes the next InitHook fail with this message.
    void failNextInit(std::string message) { m_failInit = std::move(message); }
    // Makes every setOptions fail with this message (empty: accept again).
    void refuseOptions(std::string message) { m_refuseOptions = std::move(message); }
    // The options last accepted.
    const HookOptions& options() const { return m_options; }

    // A finished stroke: recorded (at most kHookMaxPoints points) and announced with key 67,
    // unless capture is suspended or not started. Returns whether it was announced.
    bool feedStroke(const std::vector<HookPoint>& points);
    // Ctrl / Shift notices as the library relays them.
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Capture lost (for example the X connection went away).
    void fail(const std::string& message);

    bool started() const { return m_sink != nullptr; }
    bool suspended() const { return m_suspended; }
    std::uint64_t mainWindow() const { return m_window; }
    const std::string& transcript() const { return m_transcript; }
    void clearTranscript() { m_transcript.clear(); }

private:
    void log(const std::string& entry);

    HookSink* m_sink = nullptr;
    std::uint64_t m_window = 0;
    bool m_suspended = false;
    std::vector<HookPoint> m_last;
    std::string m_failInit;
    std::string m_refuseOptions;
    HookOptions m_options;
    std::string m_error;
    std::string m_transcript;
};

} // namespace qs

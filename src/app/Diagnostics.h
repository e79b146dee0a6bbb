#pragma once

#include "platform/Dialogs.h"
#include "platform/HookLibrary.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::app {

// The program's lines on stderr, where a session started from the desktop keeps them (the
// journal): every error the user is shown, and with --verbose the capture's notices and the
// actions run. Nothing at all in normal use.
class Diagnostics {
public:
    using Writer = std::function<void(std::string_view line)>;
    // write receives whole lines without their end; by default they go to stderr.
    explicit Diagnostics(bool verbose, Writer write = {});

    bool verbose() const { return m_verbose; }
    // Always written, "quillstorm: " + text on one line.
    void error(std::string_view text) const;
    // Written with --verbose only.
    void notice(std::string_view text) const;

private:
    void line(std::string_view text) const;
    bool m_verbose;
    Writer m_write;
};

// The windows an action sees (ActionDispatcher's log lines), told on one line with --verbose.
// Empty without it, so that the dispatcher does not ask the desktop for them at all.
std::function<void(const std::vector<std::string>& lines)> ActionWindowsLog(const Diagnostics& diagnostics);

// The dialogs as the user sees them; every error or information box is also written to the
// diagnostics.
class ReportingDialogs final : public Dialogs {
public:
    ReportingDialogs(Dialogs& inner, const Diagnostics& diagnostics) : m_inner(inner), m_diagnostics(diagnostics) {}

    int messageBox(const std::string& text, const std::string& title, int style) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::int32_t chooseColour(std::int32_t initial) override;
    std::string chooseFile(bool save, const std::string& title, const std::string& suggested) override;

private:
    Dialogs& m_inner;
    const Diagnostics& m_diagnostics;
};

// The capture library as the program sees it, telling its notices with --verbose.
class TracingHookLibrary final : public HookLibrary, private HookSink {
public:
    TracingHookLibrary(HookLibrary& inner, const Diagnostics& diagnostics)
        : m_inner(inner), m_diagnostics(diagnostics) {}

    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_inner.lastError(); }

private:
    void hookKeyDown(int keyCode) override;
    void hookKeyUp(int keyCode) override;
    void hookFailed(const std::string& message) override;

    HookLibrary& m_inner;
    const Diagnostics& m_diagnostics;
    HookSink* m_sink = nullptr;
};

} // namespace qs::app

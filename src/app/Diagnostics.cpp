#include "Diagnostics.h"

#include "platform/ConsoleText.h"

#include <cstdlib>
#include <string>

namespace qs::app {

namespace {

// Box texts break their lines with CR LF; a diagnostic stays on one line.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\r' || text[i] == '\n') {
            out += " / ";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string keyName(int keyCode) {
    switch (keyCode) {
    case hookkey::kStroke:
        return "trait terminé";
    case hookkey::kCtrl:
        return "touche Ctrl";
    case hookkey::kShift:
        return "touche Maj";
    default:
        return "touche " + std::to_string(keyCode);
    }
}

} // namespace

Diagnostics::Diagnostics(bool verbose, Writer write) : m_verbose(verbose), m_write(std::move(write)) {
    if (!m_write) {
        m_write = [](std::string_view line) { WriteConsoleText(ConsoleStream::Error, std::string(line) + '\n'); };
    }
}

void Diagnostics::error(std::string_view text) const {
    line(text);
}

void Diagnostics::notice(std::string_view text) const {
    if (m_verbose) {
        line(text);
    }
}

void Diagnostics::line(std::string_view text) const {
    m_write("quillstorm: " + oneLine(text));
}

std::function<void(const std::vector<std::string>& lines)> ActionWindowsLog(const Diagnostics& diagnostics) {
    if (!diagnostics.verbose()) {
        return {};
    }
    return [&diagnostics](const std::vector<std::string>& lines) {
        std::string text = "fenêtres :";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += (i == 0 ? " " : ", ") + lines[i];
        }
        diagnostics.notice(text);
    };
}

int ReportingDialogs::messageBox(const std::string& text, const std::string& title, int style) {
    if (style == mb::kOkError || style == mb::kOkInformation) {
        m_diagnostics.error(text);
    }
    return m_inner.messageBox(text, title, style);
}

std::string ReportingDialogs::inputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) {
    return m_inner.inputBox(prompt, title, defaultAnswer);
}

std::int32_t ReportingDialogs::chooseColour(std::int32_t initial) {
    return m_inner.chooseColour(initial);
}

std::string ReportingDialogs::chooseFile(bool save, const std::string& title, const std::string& suggested) {
    return m_inner.chooseFile(save, title, suggested);
}

bool TracingHookLibrary::InitHook(HookSink& sink, std::uint64_t mainWindow) {
    m_sink = &sink;
    const bool started = m_inner.InitHook(*this, mainWindow);
    m_diagnostics.notice(started ? "capture : démarrée" : "capture : ne démarre pas (" + m_inner.lastError() + ")");
    return started;
}

void TracingHookLibrary::DLL_STOP(std::int32_t flag) {
    m_diagnostics.notice(flag != 0 ? "capture : suspendue" : "capture : reprise");
    m_inner.DLL_STOP(flag);
}

void TracingHookLibrary::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    m_inner.ENVOIS_BUF_TMP(first, count);
    m_diagnostics.notice("capture : " + std::to_string(count) + " points lus");
}

void TracingHookLibrary::EndHook() {
    m_diagnostics.notice("capture : arrêtée");
    m_inner.EndHook();
}

bool TracingHookLibrary::setOptions(const HookOptions& options) {
    const bool taken = m_inner.setOptions(options);
    m_diagnostics.notice(taken ? "capture : bouton " + std::to_string(options.button) + ", " +
                                     std::to_string(options.excludedClasses.size()) +
                                     " classe(s) exclue(s), plein écran " +
                                     (options.fullscreenPassThrough ? "laissé" : "pris") + ", maintien " +
                                     std::to_string(options.holdToDragMs) + " ms"
                               : "capture : réglages refusés (" + m_inner.lastError() + ")");
    return taken;
}

void TracingHookLibrary::hookKeyDown(int keyCode) {
    m_diagnostics.notice("capture : " + keyName(keyCode) + (keyCode == hookkey::kStroke ? "" : " enfoncée"));
    if (m_sink != nullptr) {
        m_sink->hookKeyDown(keyCode);
    }
}

void TracingHookLibrary::hookKeyUp(int keyCode) {
    m_diagnostics.notice("capture : " + keyName(keyCode) + " relâchée");
    if (m_sink != nullptr) {
        m_sink->hookKeyUp(keyCode);
    }
}

void TracingHookLibrary::hookFailed(const std::string& message) {
    // The main window tells it in a box, which the diagnostics also hear.
    m_diagnostics.notice("capture : perdue (" + message + ")");
    if (m_sink != nullptr) {
        m_sink->hookFailed(message);
    }
}

} // namespace qs::app

#pragma once

#include "hook/include/QuillstormHook.h"
#include "platform/HookLibrary.h"

#include <cstdint>
#include <string>

namespace qs {

// The capture library's loader, the same on every system: the library's functions, the
// bookkeeping of InitHook, DLL_STOP, ENVOIS_BUF_TMP, EndHook and setOptions, and the handing of
// notices to the sink. A back-end adds only how the library file is opened and how its notices are
// heard on the user-interface thread.
class LoadedHookLibrary : public HookLibrary {
public:
    // InitHook fails (false, lastError()) when the library cannot be loaded or refuses.
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) final;
    void DLL_STOP(std::int32_t flag) final;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) final;
    // Back-ends call it from their destructors, while they can still stop listening.
    void EndHook() final;
    // Loads the library when no InitHook has yet.
    bool setOptions(const HookOptions& options) final;
    std::string lastError() const final { return m_error; }

protected:
    LoadedHookLibrary() = default;

    // The library's path as its messages name it.
    virtual std::string pathText() const = 0;
    // Opens the library file (never closed again); false with why in the system's words.
    virtual bool openFile(std::string& why) = 0;
    // An exported function of the file just opened, or null.
    virtual void* findFunction(const char* name) = 0;
    // Whether notices can be heard at all; false with error set. Asked before the window is.
    virtual bool canListen(std::string& error) = 0;
    // Starts hearing the library's notices to window, each handed to deliver() later, queued;
    // false with error set.
    virtual bool listen(std::uint32_t window, std::string& error) = 0;
    virtual void stopListening() = 0;

    // One notice (QS_HOOK_KEY_DOWN, QS_HOOK_KEY_UP or QS_HOOK_FAILED) on the user-interface
    // thread; ignored once the capture has ended.
    void deliver(std::int32_t kind, std::int32_t code);

private:
    struct Functions {
        decltype(&::InitHook) initHook = nullptr;
        decltype(&::DLL_STOP) stop = nullptr;
        decltype(&::ENVOIS_BUF_TMP) fetch = nullptr;
        decltype(&::EndHook) endHook = nullptr;
        decltype(&::QsHookLastError) lastError = nullptr;
        // Absent from a library older than the options.
        decltype(&::QsHookSetOptions) setOptions = nullptr;
    };

    bool load();
    std::string libraryError() const;

    bool m_loaded = false;
    bool m_started = false;
    Functions m_functions;
    HookSink* m_sink = nullptr;
    std::string m_error;
};

} // namespace qs

#pragma once

#include "hook/include/QuillstormHook.h"
#include "platform/HookLibrary.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class QAbstractNativeEventFilter;

namespace qs {

// The capture library's loader, the same on every system: the library's functions, the
// bookkeeping of InitHook, DLL_STOP, ENVOIS_BUF_TMP, EndHook and setOptions, and the handing of
// notices to the sink from Qt's event loop. A back-end adds only how the library file is opened and
// how its notices are picked out of the system's events.
class LoadedHookLibrary : public HookLibrary {
public:
    // Ends the capture like EndHook.
    ~LoadedHookLibrary() override;
    LoadedHookLibrary(const LoadedHookLibrary&) = delete;
    LoadedHookLibrary& operator=(const LoadedHookLibrary&) = delete;

    // InitHook fails (false, lastError()) when the library cannot be loaded or refuses.
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) final;
    void DLL_STOP(std::int32_t flag) final;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) final;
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
    // A filter of the application's native events that hears the library's notices to window
    // and hands each to queueNotice(); installed here until the capture ends. Null with error set.
    virtual std::unique_ptr<QAbstractNativeEventFilter> listen(std::uint32_t window, std::string& error) = 0;

    // One notice (QS_HOOK_KEY_DOWN, QS_HOOK_KEY_UP or QS_HOOK_FAILED), passed on to the sink from
    // the event loop: filters run inside the system's event processing, where the main window's
    // key handlers must not start their nested event loops. Dropped when the capture has ended by
    // then, or the loader is gone.
    void queueNotice(std::int32_t kind, std::int32_t code);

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
    void deliver(std::int32_t kind, std::int32_t code);
    void stopListening();

    bool m_loaded = false;
    bool m_started = false;
    Functions m_functions;
    HookSink* m_sink = nullptr;
    std::string m_error;
    std::unique_ptr<QAbstractNativeEventFilter> m_filter;
    // Queued notices are posted to it, so they go with the loader.
    QObject m_noticeTarget;
};

} // namespace qs

#pragma once

#include "platform/common/LoadedHookLibrary.h"

#include <QString>

namespace qs::win32 {

// Quillstorm.dll seen through qs::HookLibrary. It loads the library at the first InitHook and
// hands its notices to the HookSink on the user-interface thread, queued, whether the main window
// is shown or hidden: they arrive as messages posted to the main window, taken from Qt's own
// message loop before any widget sees them as keys.
class Win32HookLibrary final : public LoadedHookLibrary {
public:
    explicit Win32HookLibrary(QString libraryPath);

private:
    class NoticeFilter;

    std::string pathText() const override { return m_path.toStdString(); }
    bool openFile(std::string& why) override;
    void* findFunction(const char* name) override;
    // Messages posted to a window are heard wherever Qt runs on Windows.
    bool canListen(std::string&) override { return true; }
    std::unique_ptr<QAbstractNativeEventFilter> listen(std::uint32_t window, std::string& error) override;

    QString m_path;
    // A native handle, kept untyped so that this header needs no Windows header.
    void* m_handle = nullptr;
};

} // namespace qs::win32

#pragma once

#include "platform/common/LoadedHookLibrary.h"

#include <QString>

namespace qs::x11 {

// The capture library libQuillstorm.so seen through qs::HookLibrary. It loads the library at
// the first InitHook and hands its notifications to the HookSink on the user-interface thread,
// queued, whether the main window is shown or hidden: they arrive as X client messages to the
// main window, picked up from Qt's own X connection before any widget sees them. InitHook also
// fails off X11 (another Qt platform than xcb).
class X11HookLibrary final : public LoadedHookLibrary {
public:
    // libraryPath empty: libQuillstorm.so in the folder of the running program.
    explicit X11HookLibrary(QString libraryPath = {});

    static QString defaultLibraryPath();

private:
    class NoticeFilter;

    std::string pathText() const override { return m_path.toStdString(); }
    bool openFile(std::string& why) override;
    void* findFunction(const char* name) override;
    bool canListen(std::string& error) override;
    std::unique_ptr<QAbstractNativeEventFilter> listen(std::uint32_t window, std::string& error) override;

    QString m_path;
    void* m_handle = nullptr;
};

} // namespace qs::x11

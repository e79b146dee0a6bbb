#pragma once

#include "platform/HookLibrary.h"

#include <QObject>
#include <QString>

#include <memory>

namespace qs::x11 {

// The capture library libQuillstorm.so seen through qs::HookLibrary. It loads the library at
// the first InitHook and hands its notifications to the HookSink on the user-interface thread,
// queued, whether the main window is shown or hidden: they arrive as X client messages to the
// main window, picked up from Qt's own X connection before any widget sees them.
class X11HookLibrary final : public QObject, public HookLibrary {
    Q_OBJECT
public:
    // libraryPath empty: libQuillstorm.so in the folder of the running program.
    explicit X11HookLibrary(QString libraryPath = {}, QObject* parent = nullptr);
    ~X11HookLibrary() override;

    static QString defaultLibraryPath();

    // Fails (false, lastError()) off X11, when the library cannot be loaded, or when the library
    // refuses (no X server, right button held by another program, capture already running).
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    // Loads the library when no InitHook has yet.
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

private:
    struct Library;
    class NoticeFilter;

    bool load();
    void deliver(long kind, long code);
    std::string libraryError() const;

    QString m_path;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<NoticeFilter> m_filter;
    HookSink* m_sink = nullptr;
    std::string m_error;
};

} // namespace qs::x11

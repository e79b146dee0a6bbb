#pragma once

#include "platform/HookLibrary.h"

#include <QObject>
#include <QString>

#include <memory>

namespace qs::win32 {

// Quillstorm.dll seen through qs::HookLibrary. It loads the library at the first InitHook and
// hands its notices to the HookSink on the user-interface thread, queued, whether the main window
// is shown or hidden: they arrive as messages posted to the main window, taken from Qt's own
// message loop before any widget sees them as keys.
class Win32HookLibrary final : public QObject, public HookLibrary {
    Q_OBJECT
public:
    explicit Win32HookLibrary(QString libraryPath, QObject* parent = nullptr);
    ~Win32HookLibrary() override;

    // Fails (false, lastError()) when the library cannot be loaded or refuses (hooks refused,
    // capture already running in the session).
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
    void deliver(int kind, int code);
    std::string libraryError() const;

    QString m_path;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<NoticeFilter> m_filter;
    HookSink* m_sink = nullptr;
    std::string m_error;
};

} // namespace qs::win32

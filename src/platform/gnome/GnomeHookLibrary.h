#pragma once

#include "hook/common/StrokeRecorder.h"
#include "platform/HookLibrary.h"
#include "platform/gnome/ShellExtension.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include <vector>

namespace qs::gnome {

// The capture of GNOME Shell's extension seen through qs::HookLibrary: strokes drawn over the
// desktop, the top bar and the overview (over other windows GNOME gives the pointer to those
// windows first). The extension takes the gesture button only while this program holds its bus
// name, so a program that ended or crashed never leaves the button taken; the program asks again
// whenever the extension comes (back) or the name becomes its own. Strokes are accepted from the
// Shell's own connection only.
class GnomeHookLibrary final : public QObject, public HookLibrary {
    Q_OBJECT
public:
    explicit GnomeHookLibrary(ShellExtension& shell, QObject* parent = nullptr);
    ~GnomeHookLibrary() override;

    // True as soon as the session bus is there: an extension enabled later starts the capture then.
    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    // Any gesture button the Shell can see; the other choices concern other programs' windows,
    // which the extension never sees.
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

private slots:
    void onStroke(const QDBusMessage& message);
    void onReady(const QDBusMessage& message);

private:
    bool fromShell(const QDBusMessage& message);
    void tellExtension();

    ShellExtension& m_shell;
    HookSink* m_sink = nullptr;
    bool m_suspended = false;
    int m_button = 3;
    std::string m_error;
    std::vector<hook::StrokePoint> m_last;
    QDBusServiceWatcher m_ownName;
    QDBusServiceWatcher m_shellName;
    QString m_shellOwner;
};

} // namespace qs::gnome

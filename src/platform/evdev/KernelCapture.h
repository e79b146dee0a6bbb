#pragma once

#include "platform/HookLibrary.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QProcess;

namespace qs {

// The kernel gives motion, not places: a stroke comes from the capture relative to its press.
// It is put where the hand ended it when the desktop can say where the pointer is now (X11 can),
// otherwise around origin (where only the shape matters: recognition scales it anyway).
std::vector<HookPoint> placeStroke(const std::vector<HookPoint>& relative, std::optional<HookPoint> pointerNow,
                                   HookPoint origin);

// The capture below the compositor seen through qs::HookLibrary: InitHook starts the process
// quillstorm-evdev on two pipes and waits for its first word; its strokes come back as the
// notice of a finished stroke (key 67). A capture that ends by itself (a failure, or killed) is
// told to the sink once. EndHook closes its input, which ends it; a process that does not end at
// once is killed, and the kernel then lets go of the mice. Only the gesture button can be chosen:
// below the compositor no window is known, so exclusions, fullscreen and hold-to-drag are refused.
class KernelCapture final : public QObject, public HookLibrary {
    Q_OBJECT
public:
    using PointerNow = std::function<std::optional<HookPoint>()>;

    KernelCapture(QString program, PointerNow pointerNow, HookPoint origin, QObject* parent = nullptr);
    ~KernelCapture() override;

    bool InitHook(HookSink& sink, std::uint64_t mainWindow) override;
    void DLL_STOP(std::int32_t flag) override;
    void ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) override;
    void EndHook() override;
    bool setOptions(const HookOptions& options) override;
    std::string lastError() const override { return m_error; }

private:
    void readLines();
    void ended();
    void send(const QByteArray& line);

    QString m_program;
    PointerNow m_pointerNow;
    HookPoint m_origin;
    QProcess* m_process = nullptr;
    HookSink* m_sink = nullptr;
    bool m_stopping = false;
    int m_button = 3;
    std::vector<HookPoint> m_last;
    std::string m_error;
};

} // namespace qs

#include "platform/evdev/KernelCapture.h"

#include "hook/evdev/ChannelText.h"

#include <QProcess>

#include <algorithm>

namespace qs {

namespace {

// Start-up of the capture: the process opens every device and creates its virtual mouse.
constexpr int kStartMs = 3000;
// Time to let go of the mice after its input closed, before it is killed.
constexpr int kEndMs = 1000;

} // namespace

std::vector<HookPoint> placeStroke(const std::vector<HookPoint>& relative, std::optional<HookPoint> pointerNow,
                                   HookPoint origin) {
    if (relative.empty()) {
        return {};
    }
    HookPoint shift = origin;
    if (pointerNow) {
        shift = {pointerNow->x - relative.back().x, pointerNow->y - relative.back().y};
    }
    std::vector<HookPoint> placed;
    placed.reserve(relative.size());
    for (const HookPoint& p : relative) {
        placed.push_back({p.x + shift.x, p.y + shift.y});
    }
    return placed;
}

KernelCapture::KernelCapture(QString program, PointerNow pointerNow, HookPoint origin, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_pointerNow(std::move(pointerNow)), m_origin(origin) {}

KernelCapture::~KernelCapture() {
    EndHook();
}

bool KernelCapture::InitHook(HookSink& sink, std::uint64_t /*mainWindow*/) {
    if (m_process != nullptr) {
        m_error = "La capture par le noyau est déjà démarrée.";
        return false;
    }
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({QStringLiteral("--button"), QString::number(m_button)});
    // Its error output is its own business: nothing it reads is ever written there.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    if (!process->waitForStarted(kStartMs)) {
        m_error = "La capture par le noyau ne démarre pas (" + m_program.toStdString() +
                  "): " + process->errorString().toStdString();
        delete process;
        return false;
    }
    while (!process->canReadLine() && process->waitForReadyRead(kStartMs)) {
    }
    const QByteArray first = process->readLine().trimmed();
    if (first != "ready") {
        m_error = first.startsWith("failed ") ? first.mid(7).toStdString()
                                              : std::string("La capture par le noyau n'a pas répondu à son démarrage.");
        process->closeWriteChannel();
        if (!process->waitForFinished(kEndMs)) {
            process->kill();
            process->waitForFinished(kEndMs);
        }
        delete process;
        return false;
    }
    m_process = process;
    m_sink = &sink;
    m_stopping = false;
    connect(process, &QProcess::readyReadStandardOutput, this, &KernelCapture::readLines);
    connect(process, &QProcess::finished, this, &KernelCapture::ended);
    readLines();
    return true;
}

void KernelCapture::readLines() {
    while (m_process != nullptr && m_process->canReadLine()) {
        const QByteArray line = m_process->readLine().chopped(1);
        if (const auto points = hook::evdev::parseStrokeLine(line.toStdString())) {
            std::vector<HookPoint> relative;
            relative.reserve(points->size());
            for (const hook::StrokePoint& p : *points) {
                relative.push_back({p.x, p.y});
            }
            m_last = placeStroke(relative, m_pointerNow ? m_pointerNow() : std::nullopt, m_origin);
            m_sink->hookKeyDown(hookkey::kStroke);
        } else if (line.startsWith("failed ")) {
            m_error = line.mid(7).toStdString();
        }
    }
}

void KernelCapture::ended() {
    if (m_process == nullptr || m_stopping) {
        return;
    }
    readLines();
    m_process->deleteLater();
    m_process = nullptr;
    if (m_error.empty()) {
        m_error = "La capture par le noyau s'est arrêtée.";
    }
    m_sink->hookFailed(m_error);
}

void KernelCapture::send(const QByteArray& line) {
    if (m_process != nullptr) {
        m_process->write(line + '\n');
    }
}

void KernelCapture::DLL_STOP(std::int32_t flag) {
    send(flag != 0 ? "suspend" : "resume");
}

void KernelCapture::ENVOIS_BUF_TMP(HookPoint* first, std::int32_t& count) {
    const std::size_t n = std::min(m_last.size(), static_cast<std::size_t>(kHookMaxPoints));
    std::copy_n(m_last.begin(), n, first);
    count = static_cast<std::int32_t>(n);
}

void KernelCapture::EndHook() {
    if (m_process == nullptr) {
        return;
    }
    m_stopping = true;
    QProcess* process = m_process;
    m_process = nullptr;
    process->closeWriteChannel();
    if (!process->waitForFinished(kEndMs)) {
        process->kill();
        process->waitForFinished(kEndMs);
    }
    delete process;
    m_sink = nullptr;
}

bool KernelCapture::setOptions(const HookOptions& options) {
    if (options.button != 2 && options.button != 3 && options.button != 8 && options.button != 9) {
        m_error = "Bouton de geste " + std::to_string(options.button) + " refusé.";
        return false;
    }
    m_button = options.button;
    send("button " + QByteArray::number(m_button));
    if (!options.excludedClasses.empty() || options.fullscreenPassThrough || options.holdToDragMs != 0) {
        m_error = "la capture par le noyau ne voit pas les fenêtres : applications exclues, plein écran et maintien "
                  "pour glisser n'y ont pas d'effet.";
        return false;
    }
    return true;
}

} // namespace qs

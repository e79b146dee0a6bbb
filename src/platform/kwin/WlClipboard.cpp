#include "platform/kwin/WlClipboard.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

namespace qs::kwin {

namespace {

constexpr int kToolWaitMs = 2000;

QString orOnPath(const QString& program, const char* name) {
    return program.isEmpty() ? QStandardPaths::findExecutable(QString::fromLatin1(name)) : program;
}

} // namespace

WlClipboard::WlClipboard(const QString& copyProgram, const QString& pasteProgram)
    : m_copy(orOnPath(copyProgram, "wl-copy")), m_paste(orOnPath(pasteProgram, "wl-paste")) {
    m_restore.setSingleShot(true);
    m_restore.setInterval(kRestoreMs);
    QObject::connect(&m_restore, &QTimer::timeout, &m_restore, [this] { restoreNow(); });
}

WlClipboard::~WlClipboard() {
    restoreNow();
}

QByteArray WlClipboard::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                            bool* ok) const {
    QProcess process;
    // wl-copy leaves a process of its own serving the selection: it must not hold our pipes.
    if (program == m_copy) {
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    process.start(program, arguments);
    bool done = process.waitForStarted(kToolWaitMs);
    if (done) {
        process.write(input);
        process.closeWriteChannel();
        done = process.waitForFinished(kToolWaitMs);
    }
    if (!done) {
        process.kill();
        process.waitForFinished(kToolWaitMs);
    }
    *ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

std::optional<WlClipboard::Saved> WlClipboard::readClipboard() const {
    if (m_paste.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const QStringList types = QString::fromUtf8(run(m_paste, {QStringLiteral("--list-types")}, {}, &ok))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok || types.isEmpty()) {
        // wl-paste fails on an empty clipboard: it is given back empty.
        return Saved{};
    }
    QString type = types.constFirst();
    for (const char* preferred : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        if (types.contains(QString::fromLatin1(preferred))) {
            type = QString::fromLatin1(preferred);
            break;
        }
    }
    Saved saved{true, type, run(m_paste, {QStringLiteral("--no-newline"), QStringLiteral("--type"), type}, {}, &ok)};
    if (!ok) {
        return std::nullopt;
    }
    return saved;
}

bool WlClipboard::put(const QString& text) {
    if (m_copy.isEmpty()) {
        return false;
    }
    m_restore.stop();
    if (!m_holding) {
        // Without wl-paste, or when the clipboard does not answer, nothing is given back.
        m_holding = true;
        m_saved = readClipboard();
    }
    bool ok = false;
    // Given as an argument, the text is offered as text under every name of the text types (from
    // its standard input wl-copy would guess a type from the content: a text that looks like HTML
    // or a script would not be pasted as text).
    run(m_copy, {QStringLiteral("--"), text}, {}, &ok);
    if (ok) {
        m_lastPut = text;
    }
    return ok;
}

void WlClipboard::restoreLater() {
    if (m_holding) {
        m_restore.start();
    }
}

void WlClipboard::restoreNow() {
    m_restore.stop();
    if (!m_holding) {
        return;
    }
    m_holding = false;
    if (!m_saved) {
        return;
    }
    const Saved saved = *std::exchange(m_saved, std::nullopt);
    // A text the user copied since then stays.
    bool ok = false;
    const QByteArray now = run(m_paste, {QStringLiteral("--no-newline")}, {}, &ok);
    if (!ok || now != m_lastPut.toUtf8()) {
        return;
    }
    if (saved.any) {
        run(m_copy, {QStringLiteral("--type"), saved.type}, saved.data, &ok);
    } else {
        run(m_copy, {QStringLiteral("--clear")}, {}, &ok);
    }
}

} // namespace qs::kwin

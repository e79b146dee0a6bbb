#include "platform/freedesktop/OpenTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qs::freedesktop {
namespace {

// The execute bit alone says little: files from Windows partitions carry it whatever they are.
// What the system itself can start is a compiled program or a script naming its interpreter.
bool startsAsProgram(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = f.read(4);
    return head.startsWith("\177ELF") || head.startsWith("#!");
}

// Only the absolute folders of PATH: an empty or relative entry would stand for the working
// folder again.
QString findOnPath(const QString& name) {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) {
            folders << folder;
        }
    }
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
}

} // namespace

OpenTarget ResolveOpenTarget(const QString& payload) {
    OpenTarget t;
    if (payload.isEmpty()) {
        t.error = QStringLiteral("Aucun programme, document ou chemin à ouvrir.");
        return t;
    }
    // A scheme of two letters or more ("C:" alone is a drive letter, not a URL).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(payload).hasMatch()) {
        const QUrl url(payload, QUrl::TolerantMode);
        if (!url.isValid()) {
            t.error = QStringLiteral("Adresse invalide : « %1 ».").arg(payload);
            return t;
        }
        t.kind = OpenTarget::Kind::Url;
        t.url = url;
        return t;
    }
    QString path = payload;
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) {
        path = QDir::homePath() + path.mid(1);
    } else if (!path.contains(QLatin1Char('/'))) {
        // A bare name is a command, as typed at a prompt: never a file of whatever folder the
        // program happened to be started in.
        const QString found = findOnPath(path);
        if (!found.isEmpty()) {
            t.kind = OpenTarget::Kind::Program;
            t.program = found;
            return t;
        }
        t.error = QStringLiteral("Introuvable : « %1 ».").arg(payload);
        return t;
    } else if (QDir::isRelativePath(path)) {
        path = QDir::home().absoluteFilePath(path);
    }
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isFile() && info.isExecutable() && startsAsProgram(info.absoluteFilePath())) {
            t.kind = OpenTarget::Kind::Program;
            t.program = info.absoluteFilePath();
        } else {
            t.kind = OpenTarget::Kind::Url;
            t.url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
        return t;
    }
    t.error = QStringLiteral("Introuvable : « %1 ».").arg(payload);
    return t;
}

} // namespace qs::freedesktop

#include "platform/freedesktop/XdgAutostart.h"

#include "platform/ApplicationId.h"
#include "platform/posix/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qs::freedesktop {

QString DesktopExecArgument(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = argument.isEmpty() ||
                       std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReserved.contains(c); });
    QString word;
    if (quote) {
        word = QStringLiteral("\"");
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
                word += QLatin1Char('\\');
            }
            word += c;
        }
        word += QLatin1Char('"');
    } else {
        word = argument;
    }
    // The key file's own escapes come on top of the quoting.
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    word.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    word.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    word.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return word;
}

QString AutostartEntry(const QString& executable) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillstorm\n"
                          "Comment=Gestes de souris sur tout le bureau\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(DesktopExecArgument(executable), QString::fromLatin1(qs::kApplicationId));
}

QString AutostartFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/%1.desktop").arg(QString::fromLatin1(qs::kApplicationId)));
}

Result XdgAutostart::set(bool on, const std::string& executable, std::string& done) {
    const QString path = AutostartFile();
    if (!on) {
        // Only the system's answer tells an entry that is not there from one in a folder that
        // cannot be read, which may well still start the program.
        if (posix::Calls().unlink(QFile::encodeName(path).constData()) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) {
                done = QStringLiteral("Quillstorm ne démarrait pas à l'ouverture de session (%1 absent).")
                           .arg(path)
                           .toStdString();
                return Result::Ok();
            }
            return Result::Failed(QStringLiteral("%1 ne s'efface pas (%2) : Quillstorm démarre peut-être encore à "
                                                 "l'ouverture de session")
                                      .arg(path, QString::fromLocal8Bit(std::strerror(error)))
                                      .toStdString());
        }
        done = QStringLiteral("Quillstorm ne démarrera plus à l'ouverture de session (%1 effacé).")
                   .arg(path)
                   .toStdString();
        return Result::Ok();
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return Result::Failed(
            QStringLiteral("le dossier %1 ne peut pas être créé").arg(QFileInfo(path).path()).toStdString());
    }
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly) ||
        entry.write(AutostartEntry(QString::fromStdString(executable)).toUtf8()) < 0 || !entry.commit()) {
        return Result::Failed(QStringLiteral("%1 ne s'écrit pas : %2").arg(path, entry.errorString()).toStdString());
    }
    done = QStringLiteral("Quillstorm démarrera à l'ouverture de session (%1).").arg(path).toStdString();
    return Result::Ok();
}

} // namespace qs::freedesktop

namespace qs {

std::unique_ptr<Autostart> MakeAutostart() {
    return std::make_unique<freedesktop::XdgAutostart>();
}

} // namespace qs

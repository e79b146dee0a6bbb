#include "PatronFileLock.h"

#include "platform/Dialogs.h"
#include "platform/FileStore.h"
#include "platform/PathText.h"

#include <QString>

#include <string>

PatronFileLock::PatronFileLock(const std::filesystem::path& patronFile, qs::Dialogs& dialogs,
                               const std::function<void()>& beforeRefusal)
    : m_lock(QString::fromStdString(qs::PathText(patronFile) + ".lock")) {
    if (const qs::Result folder = qs::EnsurePrivateFolder(patronFile.parent_path()); !folder) {
        dialogs.messageBox("Les patrons ne pourront pas être enregistrés : " + folder.message(),
                           "QS Erreur:", qs::mb::kOkError);
    }
    m_lock.setStaleLockTime(0);
    m_held = m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
    if (!m_held) {
        if (beforeRefusal) {
            beforeRefusal();
        }
        dialogs.messageBox("Quillstorm est déjà lancé pour ce fichier de patrons:\r\n" + qs::PathText(patronFile),
                           "QS Erreur:", qs::mb::kOkError);
    }
}

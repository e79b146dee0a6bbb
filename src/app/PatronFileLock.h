#pragma once

#include <QLockFile>

#include <filesystem>
#include <functional>

namespace qs {
class Dialogs;
}

// Two programs over one patron file would undo each other's saves when they end: this holds the
// file's lock for the whole run. A folder that cannot be made is told at once; the program still
// runs, and every rewrite of the patron file will say why it failed.
class PatronFileLock {
public:
    // beforeRefusal runs when the file is held elsewhere, before the user is told.
    PatronFileLock(const std::filesystem::path& patronFile, qs::Dialogs& dialogs,
                   const std::function<void()>& beforeRefusal = {});
    // False when another program holds the file (the user has been told).
    bool held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

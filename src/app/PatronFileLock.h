#pragma once

#include <QLockFile>

#include <filesystem>

namespace qs {
class Dialogs;
}

// Two programs over one patron file would undo each other's saves when they end: this holds the
// file's lock for the whole run. A folder that cannot be made is told at once; the program still
// runs, and every rewrite of the patron file will say why it failed.
class PatronFileLock {
public:
    PatronFileLock(const std::filesystem::path& patronFile, qs::Dialogs& dialogs);
    // False when another program holds the file (the user has been told).
    bool held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

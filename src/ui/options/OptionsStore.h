#pragma once

#include "ui/options/Options.h"

#include <QString>

#include <filesystem>

namespace qs::ui {

// quillstorm.conf in the patron file's folder: $XDG_CONFIG_HOME/quillstorm/ (default
// ~/.config/quillstorm/) unless the patron file was placed elsewhere.
std::filesystem::path OptionsFileBeside(const std::filesystem::path& patronFile);

// The options file: an INI file read and written through QSettings, UTF-8. A rewrite replaces
// the file atomically, so a failed write leaves the previous file as it was; keys this version
// does not know are carried over untouched.
class OptionsStore {
public:
    explicit OptionsStore(std::filesystem::path file);

    struct Loaded {
        Options options;
        // Empty when the file was read as it is; otherwise, in French, why the defaults (or
        // some of them) are used. A missing file is the normal first start and says nothing.
        QString problem;
    };
    Loaded load();

    // False with error set (French) when the file could not be replaced. A file that could not
    // be read at load time is kept aside as "<name>.bak" before it is first replaced.
    bool save(const Options& options, QString& error);

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    bool m_keepAsideFirst = false;
};

} // namespace qs::ui

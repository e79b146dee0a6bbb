#pragma once

#include <string>

namespace qs {

// Shell services of the built-in commands. Each one reports failure by returning false and
// describing it in *error when given; the caller decides whether to tell the user.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a program, document, folder or URL exactly as given (never through a command shell).
    virtual bool open(const std::string& target, std::string* error) = 0;
    // Minimises every window (restore false) or undoes that (restore true).
    virtual bool desktop(bool restore, std::string* error) = 0;
    virtual bool cascade(std::string* error) = 0;
    // Tiles the windows; horizontal true puts them one above the other.
    virtual bool tile(bool horizontal, std::string* error) = 0;
    // The shut-down dialog and the Run dialog.
    virtual bool shutdownDialog(std::string* error) = 0;
    virtual bool runDialog(std::string* error) = 0;
};

} // namespace qs

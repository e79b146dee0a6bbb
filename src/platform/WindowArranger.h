#pragma once

#include <string>

namespace qs {

// Arranging the user's windows as a whole. Each call returns false with a French reason in
// *error (when given) if the desktop cannot do it; the program goes on either way.
class WindowArranger {
public:
    virtual ~WindowArranger() = default;
    // Shows the desktop (every window out of the way) or brings the windows back.
    virtual bool showDesktop(bool show, std::string* error) = 0;
    virtual bool cascade(std::string* error) = 0;
    // horizontal true: one above the other; false: side by side.
    virtual bool tile(bool horizontal, std::string* error) = 0;
};

} // namespace qs

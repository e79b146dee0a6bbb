#include "platform/x11/Compositor.h"

#include "platform/x11/XDisplay.h"

#include <string>

namespace qs::x11 {

bool CompositorRunning() {
    const XDisplay x;
    if (!x) {
        return false;
    }
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x.get()));
    return XGetSelectionOwner(x.get(), x.atom(selection.c_str())) != None;
}

} // namespace qs::x11

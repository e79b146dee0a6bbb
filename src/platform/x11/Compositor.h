#pragma once

namespace qs::x11 {

// True while a compositing manager owns the screen (_NET_WM_CM_Sn): see-through windows are
// then drawn as such. False without one, or without an X server.
bool CompositorRunning();

} // namespace qs::x11

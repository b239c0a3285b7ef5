// Whether the desktop session is a Wayland one. The program itself always
// talks X11 (XWayland there), where a key grab only sees keys while one of
// its own windows has the focus.
#pragma once

namespace ts {

// XDG_SESSION_TYPE is "wayland", or WAYLAND_DISPLAY is set.
bool isWaylandSession();

}  // namespace ts

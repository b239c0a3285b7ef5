/*
 * Reads two environment variables to tell whether the session is Wayland.
 */
#include "platform/linux/wayland_session.h"

#include <cstdlib>
#include <string_view>

namespace ts {

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::string_view(type) == "wayland") return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // An empty WAYLAND_DISPLAY counts as unset.
    return display && *display;
}

}  // namespace ts

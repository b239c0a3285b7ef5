// The size, place and state of a window as the window-state service
// remembers it between runs: logical pixels, by window label.
#pragma once
#include <map>
#include <string>

namespace ts {

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool visible = true;

    bool operator==(const WindowGeometry&) const = default;
};

using WindowStates = std::map<std::string, WindowGeometry>;

}  // namespace ts

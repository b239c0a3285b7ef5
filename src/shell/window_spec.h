// The program's two windows as they are created, compiled in. Sizes are
// logical pixels.
#pragma once
#include <string>

namespace ts::shell {

struct WindowSpec {
    std::string label;
    std::string title;
    int width = 0;   // initial inner size
    int height = 0;
    int minWidth = 0;  // 0: no minimum
    int minHeight = 0;
    bool centred = false;
    bool visible = false;      // shown (and focused) at creation
    bool resizable = true;
    bool skipTaskbar = false;
    bool rememberState = false;    // size, place and state kept across runs
    bool hideWhenInactive = false;  // hidden as soon as it loses focus
    bool documentTakesDrops = true;  // dropped files reach the document as web drag events
};

// Frameless, transparent and always on top, as both windows are.
const WindowSpec& mainWindowSpec();
const WindowSpec& quickWindowSpec();

}  // namespace ts::shell

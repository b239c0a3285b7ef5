#include "shell/window_spec.h"

namespace ts::shell {

const WindowSpec& mainWindowSpec() {
    static const WindowSpec spec{
        .label = "main",
        .title = "Tessarindo",
        .width = 342,
        .height = 480,
        // The collapsed launcher's size.
        .minWidth = 58,
        .minHeight = 58,
        .centred = false,
        .visible = true,
        .resizable = true,
        .skipTaskbar = false,
        .rememberState = true,
        .hideWhenInactive = false,
        .documentTakesDrops = true,
    };
    return spec;
}

const WindowSpec& quickWindowSpec() {
    static const WindowSpec spec{
        .label = "quick",
        .title = "Tessarindo クイック入力",
        .width = 520,
        .height = 104,
        .minWidth = 0,
        .minHeight = 0,
        .centred = true,
        .visible = false,
        .resizable = false,
        .skipTaskbar = true,
        .rememberState = false,
        .hideWhenInactive = true,
        // The one-line input has no use for files; a drop does nothing.
        .documentTakesDrops = false,
    };
    return spec;
}

}  // namespace ts::shell

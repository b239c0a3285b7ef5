/*
 * Builds each of the two window specs once, on first call, in a function-local static, so every
 * caller shares the same object.
 */
#include "shell/window_spec.h"

namespace ts::shell {

const WindowSpec& mainWindowSpec() {
    // Designated initializers set only the leading fields; the rest are assigned afterwards, and
    // fields left unset keep WindowSpec's defaults.
    static const WindowSpec spec = [] {
        WindowSpec s{.label = "main", .title = "Tessarindo", .width = 342, .height = 480};
        s.minWidth = s.minHeight = 58;  // the collapsed launcher's size
        s.visible = true;
        s.rememberState = true;
        return s;
    }();
    return spec;
}

const WindowSpec& quickWindowSpec() {
    static const WindowSpec spec = [] {
        WindowSpec s{.label = "quick", .title = "Tessarindo クイック入力", .width = 520, .height = 104};
        s.centred = true;
        s.resizable = false;
        s.skipTaskbar = true;
        s.hideWhenInactive = true;
        s.documentTakesDrops = false;  // the one-line input has no use for files
        return s;
    }();
    return spec;
}

}  // namespace ts::shell

#include "control/fixed_hotkeys.h"

#include "control/main_window.h"

namespace ts {

std::vector<FixedHotkey> fixedHotkeys(WindowControl& windows, EventSink& events) {
    constexpr unsigned ctrlShift = Shortcut::Ctrl | Shortcut::Shift;
    auto mode = [&](const char* name) {
        return [&windows, &events, name] { showMainAndEmit(windows, events, "hotkey:mode", name); };
    };
    return {
        {{ctrlShift, "Space"}, [&windows] { toggleMain(windows); }},
        {{ctrlShift, "1"}, mode("board")},
        {{ctrlShift, "2"}, mode("tasks")},
        {{ctrlShift, "3"}, mode("ai")},
        {{ctrlShift, "L"}, [&windows, &events] { showMainAndEmit(windows, events, "hotkey:lock", nullptr); }},
    };
}

}  // namespace ts

// The five hotkeys held for the program's whole life:
//   Ctrl+Shift+Space  toggle the main window
//   Ctrl+Shift+1/2/3  show it; "hotkey:mode" with "board" / "tasks" / "ai"
//   Ctrl+Shift+L      show it; "hotkey:lock" with null
#pragma once
#include <functional>
#include <vector>

#include "core/events.h"
#include "platform/global_hotkeys.h"
#include "platform/window_control.h"

namespace ts {

struct FixedHotkey {
    Shortcut shortcut;
    std::function<void()> onPress;
};

// In the order above; the actions act on `windows` and `events`.
std::vector<FixedHotkey> fixedHotkeys(WindowControl& windows, EventSink& events);

}  // namespace ts

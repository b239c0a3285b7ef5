// The five hotkeys held for the program's whole life:
//   Ctrl+Shift+Space  toggle the main window
//   Ctrl+Shift+1/2/3  show it; "hotkey:mode" with "board" / "tasks" / "ai"
//   Ctrl+Shift+L      show it; "hotkey:lock" with null
#pragma once
#include <vector>

#include "control/hotkey_action.h"
#include "platform/global_hotkeys.h"

namespace ts {

struct FixedHotkey {
    Shortcut shortcut;
    HotkeyAction action;
};

// In the order above.
const std::vector<FixedHotkey>& fixedHotkeys();

}  // namespace ts

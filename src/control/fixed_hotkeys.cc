/*
 * Builds, on first call, the fixed table pairing each Ctrl+Shift key with its action;
 * registerFixedHotkeys registers the entries in this order.
 */
#include "control/fixed_hotkeys.h"

namespace ts {

const std::vector<FixedHotkey>& fixedHotkeys() {
    constexpr unsigned ctrlShift = Shortcut::Ctrl | Shortcut::Shift;
    static const std::vector<FixedHotkey> hotkeys = {
        {{ctrlShift, "Space"}, HotkeyAction::Toggle},
        {{ctrlShift, "1"}, HotkeyAction::ModeBoard},
        {{ctrlShift, "2"}, HotkeyAction::ModeTasks},
        {{ctrlShift, "3"}, HotkeyAction::ModeAi},
        {{ctrlShift, "L"}, HotkeyAction::Lock},
    };
    return hotkeys;
}

}  // namespace ts

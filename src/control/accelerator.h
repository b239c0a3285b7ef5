// Accelerator text ("Ctrl+Shift+N") to Shortcut.
//
// Tokens are joined by "+", modifiers first and exactly one main key last;
// case does not matter and blanks around tokens are ignored. Modifiers:
// Ctrl (Control, CmdOrCtrl, CommandOrControl), Shift, Alt (Option),
// Super (Meta, Win, Cmd, Command). Main keys: A-Z, 0-9, F1-F24, Space,
// Enter (Return), ` - = [ ] ; ' , . /, plus Tab, Escape (Esc), Backspace,
// Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right and the
// backslash. Named keys come back in the canonical spelling shown first.
#pragma once
#include <stdexcept>
#include <string_view>

#include "platform/global_hotkeys.h"

namespace ts {

// what() describes the problem, e.g. "empty main key in \"Ctrl+Shift+\"".
class AcceleratorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Shortcut parseAccelerator(std::string_view text);

}  // namespace ts

// The six things a hotkey can ask of the program, reachable in three ways:
// a key grab, the desktop's global-shortcuts service, and the command line
// of a second launch (`tessarindo --quick`), which the running program
// receives as an application action of the same id.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ts {

enum class HotkeyAction { Toggle, ModeBoard, ModeTasks, ModeAi, Lock, Quick };

struct HotkeyActionInfo {
    HotkeyAction action;
    std::string id;           // "toggle", "mode-board", ..., "quick"
    std::string description;  // shown by the desktop's shortcut settings
};

// All six, fixed ones first, in the order of the hotkey summary.
const std::vector<HotkeyActionInfo>& hotkeyActions();

const HotkeyActionInfo& hotkeyActionInfo(HotkeyAction action);
std::optional<HotkeyAction> hotkeyActionById(const std::string& id);

}  // namespace ts

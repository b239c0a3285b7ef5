/*
 * Keeps every action once in a static table with its id and description; both lookups scan it from
 * the front and return the first match.
 */
#include "control/hotkey_action.h"

namespace ts {

const std::vector<HotkeyActionInfo>& hotkeyActions() {
    static const std::vector<HotkeyActionInfo> actions = {
        {HotkeyAction::Toggle, "toggle", "表示 / 非表示"},
        {HotkeyAction::ModeBoard, "mode-board", "BOARD を最前面に出す"},
        {HotkeyAction::ModeTasks, "mode-tasks", "TASK を開く"},
        {HotkeyAction::ModeAi, "mode-ai", "AI を開く"},
        {HotkeyAction::Lock, "lock", "内容を隠す"},
        {HotkeyAction::Quick, "quick", "クイック入力"},
    };
    return actions;
}

const HotkeyActionInfo& hotkeyActionInfo(HotkeyAction action) {
    for (const auto& info : hotkeyActions())
        if (info.action == action) return info;
    return hotkeyActions().front();  // unreachable: every action is listed
}

// Ids match exactly and case-sensitively; an unknown id gives nullopt rather than throwing.
std::optional<HotkeyAction> hotkeyActionById(const std::string& id) {
    for (const auto& info : hotkeyActions())
        if (info.id == id) return info.action;
    return std::nullopt;
}

}  // namespace ts

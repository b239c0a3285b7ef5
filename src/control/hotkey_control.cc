/*
 * Connects hotkeys, tray, commands and launch requests to window actions: every fixed hotkey and
 * the quick shortcut register callbacks that capture this, so the object must outlive them, and
 * those callbacks call perform or openQuickWindow. perform hands any activation token to the
 * window control first, dispatches the action to the main-window helpers and then releases the
 * token. The quick shortcut goes through QuickHotkey::replace, and quickRefusal_ keeps a start-up
 * refusal until a later registration succeeds.
 */
#include "control/hotkey_control.h"

#include "control/fixed_hotkeys.h"
#include "control/main_window.h"
#include "control/quick_key_config.h"
#include "control/tray_menu.h"
#include "core/command_error.h"

namespace ts {

namespace {
const std::string kQuick = "quick";
}

HotkeyControl::HotkeyControl(GlobalHotkeys& hotkeys, WindowControl& windows, EventSink& events)
    : hotkeys_(hotkeys), windows_(windows), events_(events) {}

void HotkeyControl::registerFixedHotkeys() {
    for (const FixedHotkey& fixed : fixedHotkeys()) {
        const HotkeyActionInfo& info = hotkeyActionInfo(fixed.action);
        // The shortcut-service entry carries the action's id and description from the shared
        // action table.
        hotkeys_.registerShortcut(fixed.shortcut, [this, action = fixed.action] { perform(action); },
                                  {info.id, info.description});
    }
}

void HotkeyControl::perform(HotkeyAction action, const std::string& activationToken) {
    // The token is set before the action so the window the action brings up can use it.
    if (!activationToken.empty()) quietly([&] { windows_.useActivationToken(activationToken); });
    switch (action) {
    case HotkeyAction::Toggle: toggleMain(windows_); break;
    case HotkeyAction::ModeBoard: showMainAndEmit(windows_, events_, "hotkey:mode", "board"); break;
    case HotkeyAction::ModeTasks: showMainAndEmit(windows_, events_, "hotkey:mode", "tasks"); break;
    case HotkeyAction::ModeAi: showMainAndEmit(windows_, events_, "hotkey:mode", "ai"); break;
    case HotkeyAction::Lock: showMainAndEmit(windows_, events_, "hotkey:lock", nullptr); break;
    case HotkeyAction::Quick: openQuickWindow(); break;
    }
    // A token no window took (a toggle that hid the window) is let go.
    if (!activationToken.empty()) quietly([&] { windows_.useActivationToken({}); });
}

void HotkeyControl::setupTray(Tray& tray, const std::filesystem::path& icon,
                              std::function<void()> quit) {
    tray.create(trayMenu(icon, windows_, events_, std::move(quit)));
}

void HotkeyControl::setupQuickHotkey(const std::filesystem::path& baseDir, std::ostream& err) {
    try {
        // Reading the config and registering both sit inside the try, so a CommandError from
        // either becomes the refusal; other exceptions propagate.
        registerQuickShortcut(readQuickKey(baseDir));
    } catch (const CommandError& e) {
        quickRefusal_ = std::string("クイック入力のホットキーを登録できません: ") + e.what();
        err << *quickRefusal_ << '\n' << std::flush;
    }
}

void HotkeyControl::registerQuickShortcut(const std::string& accelerator) {
    const HotkeyActionInfo& info = hotkeyActionInfo(HotkeyAction::Quick);
    quick_.replace(hotkeys_, accelerator, [this] { openQuickWindow(); }, {info.id, info.description});
    // Reached only when replace returns, so a throw leaves any earlier refusal in place.
    quickRefusal_.reset();
}

void HotkeyControl::openQuickWindow() {
    // The window is re-centred on every opening: its place is never kept.
    if (!windows_.isVisible(kQuick).has_value()) return;
    quietly([&] { windows_.centre(kQuick); });
    quietly([&] { windows_.show(kQuick); });
    quietly([&] { windows_.focus(kQuick); });
    emitQuietly(events_, "quick:open", nullptr);
}

void HotkeyControl::registerShellCommands(CommandRegistry& registry) {
    registry.add({"set_quick_shortcut",
                  {{"accelerator", ArgType::String}},
                  Runs::UI,
                  [this](const Args& args) -> Json {
                      registerQuickShortcut(args.str("accelerator"));
                      return nullptr;
                  }});
    registry.add({"hide_quick", {}, Runs::UI, [this](const Args&) -> Json {
                      quietly([&] { windows_.hide(kQuick); });
                      return nullptr;
                  }});
}

}  // namespace ts

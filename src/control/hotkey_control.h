// The program's reach from anywhere on the desktop: the tray icon and menu,
// the five fixed global hotkeys that steer the main window, the user-set
// hotkey that opens the quick input window, and the two commands the
// document uses for them (`set_quick_shortcut`, `hide_quick`).
//
// The shell builds one HotkeyControl at start, before the windows exist, and
// keeps it for the program's life.
//
// Threading: every method, every hotkey and tray callback and both commands
// run on the UI thread. The quick shortcut is kept behind a mutex all the
// same, held for a whole registration.
#pragma once
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "control/hotkey_action.h"
#include "control/quick_hotkey.h"
#include "core/command_registry.h"
#include "core/events.h"
#include "platform/global_hotkeys.h"
#include "platform/tray.h"
#include "platform/window_control.h"

namespace ts {

class HotkeyControl {
public:
    HotkeyControl(GlobalHotkeys& hotkeys, WindowControl& windows, EventSink& events);

    // Registers Ctrl+Shift+Space, Ctrl+Shift+1/2/3 and Ctrl+Shift+L.
    // Throws HotkeyError with the reason when one is refused; the shell then
    // reports "error while running Tessarindo: <reason>" and exits non-zero.
    void registerFixedHotkeys();

    // Shows the tray icon ("main-tray", the given icon, the tooltip) with its
    // menu: show/hide, BOARD, quit. `quit` runs when the quit item is chosen.
    // Throws TrayError when the icon or menu cannot be built.
    void setupTray(Tray& tray, const std::filesystem::path& icon, std::function<void()> quit);

    // Registers the quick-input shortcut stored as `quickKey` in
    // baseDir/config.yaml ("Ctrl+Shift+N" when none is usable). A refusal is
    // written as one line to `err` and the program goes on without it.
    void setupQuickHotkey(const std::filesystem::path& baseDir, std::ostream& err = std::cerr);

    // Replaces the quick-input shortcut; on a refusal the previous one stays
    // active. Throws CommandError with the user-facing message.
    void registerQuickShortcut(const std::string& accelerator);

    // Adds `set_quick_shortcut` {accelerator} and `hide_quick` (both UI).
    void registerShellCommands(CommandRegistry& registry);

    // Does what the action's hotkey does. A non-empty activation token (the
    // desktop's startup or activation id handed over with a command-line or
    // shortcut-service request) lets the window that comes up take the focus.
    void perform(HotkeyAction action, const std::string& activationToken = {});

    // Why the stored quick-input shortcut could not be registered at start
    // (the line written to `err`, without its line end); none once a
    // shortcut has been registered since.
    std::optional<std::string> quickRefusal() const { return quickRefusal_; }

    // The quick-input shortcut currently registered, if any.
    std::optional<Shortcut> quickShortcut() const { return quick_.current(); }

private:
    void openQuickWindow();

    GlobalHotkeys& hotkeys_;
    WindowControl& windows_;
    EventSink& events_;
    QuickHotkey quick_;
    std::optional<std::string> quickRefusal_;
};

}  // namespace ts

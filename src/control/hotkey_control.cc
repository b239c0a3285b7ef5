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
    for (FixedHotkey& fixed : fixedHotkeys(windows_, events_))
        hotkeys_.registerShortcut(fixed.shortcut, std::move(fixed.onPress));
}

void HotkeyControl::setupTray(Tray& tray, const std::filesystem::path& icon,
                              std::function<void()> quit) {
    tray.create(trayMenu(icon, windows_, events_, std::move(quit)));
}

void HotkeyControl::setupQuickHotkey(const std::filesystem::path& baseDir, std::ostream& err) {
    try {
        registerQuickShortcut(readQuickKey(baseDir));
    } catch (const CommandError& e) {
        err << "クイック入力のホットキーを登録できません: " << e.what() << '\n' << std::flush;
    }
}

void HotkeyControl::registerQuickShortcut(const std::string& accelerator) {
    quick_.replace(hotkeys_, accelerator, [this] { openQuickWindow(); });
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

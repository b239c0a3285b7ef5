/*
 * Builds the tray specification, whose callbacks send menu ids and icon toggles to the main-window
 * helpers.
 */
#include "control/tray_menu.h"

#include "control/main_window.h"

namespace ts {

TraySpec trayMenu(const std::filesystem::path& icon, WindowControl& windows, EventSink& events,
                  std::function<void()> quit) {
    TraySpec spec;
    spec.id = "main-tray";
    spec.icon = icon;
    spec.title = "Tessarindo — Ctrl+Shift+Space で表示切替 / Ctrl+Shift+1 で BOARD";
    spec.items = {
        {"show", "表示/非表示"},
        {"board", "BOARD を開く (Ctrl+Shift+1)"},
        {"quit", "Tessarindo を終了"},
    };
    // windows and events are captured by reference, so both must outlive the returned spec. quit
    // is moved in, and an empty quit makes the quit item do nothing.
    spec.onMenuItem = [&windows, &events, quit = std::move(quit)](const std::string& id) {
        if (id == "show")
            toggleMain(windows);
        else if (id == "board")
            showMainAndEmit(windows, events, "hotkey:mode", "board");
        else if (id == "quit" && quit)
            quit();
    };
    spec.onToggle = [&windows] { toggleMain(windows); };
    return spec;
}

}  // namespace ts

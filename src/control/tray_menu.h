// The tray icon "main-tray" and its menu, in order:
//   "show"  "表示/非表示"                toggle the main window
//   "board" "BOARD を開く (Ctrl+Shift+1)" show it; "hotkey:mode" with "board"
//   "quit"  "Tessarindo を終了"          end the program
// A toggle click on the icon toggles the main window; other ids do nothing.
#pragma once
#include <filesystem>
#include <functional>

#include "core/events.h"
#include "platform/tray.h"
#include "platform/window_control.h"

namespace ts {

TraySpec trayMenu(const std::filesystem::path& icon, WindowControl& windows, EventSink& events,
                  std::function<void()> quit);

}  // namespace ts

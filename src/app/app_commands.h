// The whole command set of the back end, assembled in one place. The shell
// adds its own commands (set_quick_shortcut, hide_quick) to the same registry.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "ai/ai_services.h"
#include "browser/ai_windows.h"
#include "browser/browser_pane.h"
#include "core/command_registry.h"
#include "core/events.h"
#include "storage/base_dir.h"
#include "storage/known_files.h"

namespace ts {

// What commands need besides their arguments.
struct AppServices {
    std::function<std::filesystem::path()> baseDir = defaultBaseDir;
    std::function<std::filesystem::path()> stateDir = defaultStateDir;
    EventSink* events = nullptr;
    KnownFiles* known = nullptr;  // told of every document write (the watcher's own-write check)
    std::string apiBaseUrl;  // Messages API base address; empty = built-in default
    AiServices ai;           // run state and key store; events and apiBaseUrl are copied in at registration
    browser::BrowserPane* browserPane = nullptr;  // null: no display, no pane
    browser::AiWindows* aiWindows = nullptr;      // null: no display, no windows
};

// Registers the storage, recovery, photo, AI and browser commands.
void registerAppCommands(CommandRegistry& registry, AppServices& services);

}  // namespace ts

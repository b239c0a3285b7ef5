// The browser pane's six commands and open_ai_web.
//
//   browser_show {bounds, url?}   background   creates or places and shows the pane
//   browser_bounds {bounds}       UI           places it (nothing when absent)
//   browser_hide {}               UI           hides it (nothing when absent)
//   browser_navigate {url}        UI           loads a normalised address, answers it
//   browser_action {action}       UI           "back", "forward" or "reload"
//   browser_current_url {}        UI           the pane's address
//   open_ai_web {site}            background   "claude" or "chatgpt" in a window of its own
//
// Without a pane or windows (a process with no display) the commands answer
// as they do before the pane or a window exists.
#pragma once
#include "browser/ai_windows.h"
#include "browser/browser_pane.h"
#include "core/command_registry.h"

namespace ts::browser {

// Null pointers stand for "no display": no pane, no main window, no windows.
// Both must outlive the registry.
void registerBrowserCommands(CommandRegistry& registry, BrowserPane* pane, AiWindows* windows);

}  // namespace ts::browser

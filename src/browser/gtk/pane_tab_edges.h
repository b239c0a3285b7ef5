// Tab across the edges of the browser pane's page. The pane is a web view of
// its own beside the main window's document; the engine keeps Tab inside a
// page (past the last control it starts over at the first), so the program
// carries the focus between the two itself:
//  - the watch script, in the pane's own script world of every top page,
//    catches Tab on the page's last control (Shift+Tab on its first, or
//    either key on a page with none) and posts "forward" or "backward" to
//    the message handler kPaneTabHandler instead;
//  - the focus script puts the focus on the page's first or last control
//    before the pane takes the keyboard focus, so the screen reader hears
//    that control and nothing in between.
// Both count the controls the way the engine's Tab order does for plain
// pages: positive tabindex first, then document order; a frame counts as one
// control (its inside is not reachable from the top page).
#pragma once
#include <string>

namespace ts::browser {

// The script world both scripts run in: page scripts cannot see or change it.
inline constexpr const char* kPaneScriptWorld = "tessarindo-pane";
inline constexpr const char* kPaneTabHandler = "tessarindoTabEdge";

// Injected at document start in the top frame.
const char* paneTabWatchScript();
// Evaluated in kPaneScriptWorld; true when a control took the focus.
std::string paneFocusScript(bool first);

}  // namespace ts::browser

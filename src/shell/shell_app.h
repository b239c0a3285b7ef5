// The resident program: one GApplication (the single-instance guard on the
// session bus), its services, the command channel, the windows "main" and
// "quick" with the compiled-in document, the tray and the hotkeys.
//
// Start-up, in order: shared state; services (file dialog, autostart,
// single-instance guard, window state, global hotkeys with the five fixed
// shortcuts); the command handler; then, in the running loop, the windows
// "main" and "quick", the document in both, the tray and the quick-input
// hotkey. A second launch hands over to the running program, which shows
// and focuses "main", and exits 0 without a window.
//
// A fixed hotkey or the tray that cannot be set up ends start-up with
// "error while running Tessarindo: <reason>" on standard error and exit
// status 1. The tray's quit item and SIGTERM/SIGINT run the quit sequence,
// then the window state is written and the program exits 0.
#pragma once

namespace ts::shell {

// Runs the program on the calling thread, which becomes the UI thread, and
// returns its exit status. `automation` allows a WebDriver session to drive
// the main and quick documents (see automation.h); off, none can.
int runShell(bool automation = false);

}  // namespace ts::shell

// One private Xvfb server for the whole test process, started on first use
// on a display number it picks itself, and stopped when the process ends.
#pragma once
#include <string>

namespace ts {

// The display name (":N"), or empty when Xvfb is not installed.
const std::string& testDisplay();

// Runs a program with DISPLAY set to the test display, its output dropped;
// its exit status, or -1.
int runOnTestDisplay(const char* const* argv);

}  // namespace ts

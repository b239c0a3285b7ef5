// What the program asks of the web engine through the environment. The
// engine reads these once, when the first web context is made, and its
// child processes inherit them; call before any web context exists.
//
// The engine's memory-pressure monitor is turned off: it wakes a thread of
// the program every 1 to 5 s to read /proc/meminfo, and each web process
// every 30 s to measure itself, for as long as the program runs, folded or
// not, and neither can be paused. A value the user set is kept
// (WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR=0 brings the monitor back).
#pragma once

namespace ts::shell {

void prepareEngineEnvironment();

}  // namespace ts::shell

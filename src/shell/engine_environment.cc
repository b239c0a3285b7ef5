/*
 * Turns off the web engine's memory-pressure monitor through its environment variable.
 */
#include "shell/engine_environment.h"

#include <glib.h>

namespace ts::shell {

void prepareEngineEnvironment() {
    g_setenv("WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR", "1", FALSE);
}

}  // namespace ts::shell

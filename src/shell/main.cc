#include <cstdio>
#include <cstdlib>

#include "shell/automation.h"
#include "shell/shell_app.h"

int main(int argc, char** argv) {
    const int status = ts::shell::runShell(ts::shell::automationRequested(argc, argv));
    // Background commands may still be running; end without tearing down
    // what they use.
    std::fflush(nullptr);
    std::_Exit(status);
}

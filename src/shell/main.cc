#include <cstdio>
#include <cstdlib>

#include "shell/shell_app.h"

int main() {
    const int status = ts::shell::runShell();
    // Background commands may still be running; end without tearing down
    // what they use.
    std::fflush(nullptr);
    std::_Exit(status);
}

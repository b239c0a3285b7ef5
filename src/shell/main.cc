#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "control/launch_options.h"
#include "shell/app_identity.h"
#include "shell/shell_app.h"

int main(int argc, char** argv) {
    ts::LaunchOptions options;
    try {
        options = ts::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ts::LaunchOptionsError& e) {
        std::cerr << ts::shell::kProgramName << ": " << e.what() << '\n' << ts::kLaunchUsage << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << ts::kLaunchUsage << std::endl;
        return 0;
    }
    if (options.version) {
        std::cout << ts::shell::kProductName << ' ' << ts::shell::kVersion << std::endl;
        return 0;
    }
    const int status = ts::shell::runShell(options);
    // Background commands may still be running; end without tearing down
    // what they use.
    std::fflush(nullptr);
    std::_Exit(status);
}

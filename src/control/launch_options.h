// The program's command line:
//
//   tessarindo [--quick | --toggle | --mode board|task|ai | --lock | --quit] [--automation]
//
// An action is handed to the running program (which is started first when
// none runs) and does what its hotkey does; `--mode` also takes the form
// `--mode=task`. `--quit` ends the running program as its tray menu does
// (and starts nothing when none runs). At most one action. `--automation` lets a WebDriver
// session drive the program. `--help` and `--version` answer and exit.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/hotkey_action.h"

namespace ts {

struct LaunchOptions {
    std::optional<HotkeyAction> action;
    bool quit = false;
    bool automation = false;
    bool help = false;
    bool version = false;
};

// what() names the problem, e.g. "unknown option '--quik'".
class LaunchOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` are the arguments after the program name.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args);

// The one line printed (to standard error, with the problem before it) for
// a command line that cannot be used, and for --help.
extern const char* const kLaunchUsage;

}  // namespace ts

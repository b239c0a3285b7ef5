/*
 * Reads launch arguments left to right into LaunchOptions: at most one action, from --quick,
 * --toggle, --lock, --mode or --quit, plus the --automation, --help and --version flags, which may
 * repeat and combine with it. The first bad argument throws LaunchOptionsError; an empty list
 * gives default options.
 */
#include "control/launch_options.h"

#include <map>

namespace ts {

const char* const kLaunchUsage =
    "usage: tessarindo [--quick | --toggle | --mode board|task|ai | --lock | --quit]";

namespace {

const std::map<std::string, HotkeyAction> kModes = {
    {"board", HotkeyAction::ModeBoard},
    {"task", HotkeyAction::ModeTasks},
    {"ai", HotkeyAction::ModeAi},
};

const std::map<std::string, HotkeyAction> kPlainActions = {
    {"--quick", HotkeyAction::Quick},
    {"--toggle", HotkeyAction::Toggle},
    {"--lock", HotkeyAction::Lock},
};

HotkeyAction modeAction(const std::string& value) {
    auto it = kModes.find(value);
    if (it == kModes.end())
        throw LaunchOptionsError("--mode takes board, task or ai, not '" + value + "'");
    return it->second;
}

}  // namespace

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions options;
    auto setAction = [&](HotkeyAction action, const std::string& arg) {
        // A second action, or one after --quit, fails: "--toggle --lock" names '--lock'.
        if (options.action || options.quit) throw LaunchOptionsError("only one action at a time ('" + arg + "')");
        options.action = action;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto it = kPlainActions.find(arg); it != kPlainActions.end()) {
            setAction(it->second, arg);
        } else if (arg == "--mode") {
            if (i + 1 >= args.size()) throw LaunchOptionsError("--mode needs board, task or ai");
            // The next argument is always taken as the value, even an option: "--mode --lock"
            // fails as a bad mode.
            setAction(modeAction(args[++i]), arg);
        } else if (arg.rfind("--mode=", 0) == 0) {
            // Seven is the length of "--mode=", so "--mode=" alone yields an empty value and
            // fails.
            setAction(modeAction(arg.substr(7)), "--mode");
        } else if (arg == "--quit") {
            if (options.action || options.quit) throw LaunchOptionsError("only one action at a time ('--quit')");
            options.quit = true;
        } else if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg.rfind("-", 0) == 0) {
            throw LaunchOptionsError("unknown option '" + arg + "'");
        } else {
            throw LaunchOptionsError("unexpected argument '" + arg + "'");
        }
    }
    return options;
}

}  // namespace ts

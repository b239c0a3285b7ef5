/*
 * Checks parseLaunchOptions with table-driven command lines. The first test compares every parsed
 * field with its row, and the second expects a LaunchOptionsError carrying an exact message.
 * SCOPED_TRACE prints each argument list, so a failure names the command line that caused it.
 */
#include "control/launch_options.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

using Args = std::vector<std::string>;

TEST(LaunchOptions, ActionsAndFlags) {
    // Fields left out of a row's braced initializer keep their defaults, so {{"--quick"},
    // HotkeyAction::Quick} expects all four flags to be false.
    struct Case {
        Args args;
        std::optional<HotkeyAction> action;
        bool automation = false;
        bool help = false;
        bool version = false;
        bool quit = false;
    };
    // The rows show that --mode takes either a separate value or the --mode=value form, that -h
    // equals --help, and that --automation can be combined with one action.
    const Case cases[] = {
        {{}, {}},
        {{"--quick"}, HotkeyAction::Quick},
        {{"--toggle"}, HotkeyAction::Toggle},
        {{"--lock"}, HotkeyAction::Lock},
        {{"--mode", "board"}, HotkeyAction::ModeBoard},
        {{"--mode", "task"}, HotkeyAction::ModeTasks},
        {{"--mode=ai"}, HotkeyAction::ModeAi},
        {{"--automation"}, {}, true},
        {{"--automation", "--quick"}, HotkeyAction::Quick, true},
        {{"--help"}, {}, false, true},
        {{"-h"}, {}, false, true},
        {{"--version"}, {}, false, false, true},
        {{"--quit"}, {}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        LaunchOptions options = parseLaunchOptions(c.args);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.automation, c.automation);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        EXPECT_EQ(options.quit, c.quit);
    }
}

TEST(LaunchOptions, UnusableCommandLinesNameTheProblem) {
    // The rows show that the message names the second action seen, not the first, and that --mode
    // values match case-sensitively and only in the singular.
    const std::pair<Args, std::string> cases[] = {
        {{"--quik"}, "unknown option '--quik'"},
        {{"-q"}, "unknown option '-q'"},
        {{"quick"}, "unexpected argument 'quick'"},
        {{"--mode"}, "--mode needs board, task or ai"},
        {{"--mode", "tasks"}, "--mode takes board, task or ai, not 'tasks'"},
        {{"--mode", "BOARD"}, "--mode takes board, task or ai, not 'BOARD'"},
        {{"--mode="}, "--mode takes board, task or ai, not ''"},
        {{"--quick", "--lock"}, "only one action at a time ('--lock')"},
        {{"--mode", "ai", "--mode", "board"}, "only one action at a time ('--mode')"},
        {{"--quick", "--quick"}, "only one action at a time ('--quick')"},
        {{"--quit", "--toggle"}, "only one action at a time ('--toggle')"},
        {{"--lock", "--quit"}, "only one action at a time ('--quit')"},
    };
    for (const auto& [args, problem] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        try {
            parseLaunchOptions(args);
            // Reached only when parsing returned normally, which counts as a failure for every row
            // here.
            ADD_FAILURE() << "accepted";
        } catch (const LaunchOptionsError& e) {
            EXPECT_EQ(e.what(), problem);
        }
    }
}

}  // namespace
}  // namespace ts

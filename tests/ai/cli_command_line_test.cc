#include "ai/cli_command_line.h"

#include <gtest/gtest.h>

namespace ts::ai {
namespace {

TEST(CliCommandLine, PlaceholderOrStandardInput) {
    struct Case {
        std::string command, prompt, line;
        bool onStdin;
    };
    const Case cases[] = {
        {"claude -p", "hi\nthere", "claude -p", true},
        {"claude -p {Prompt}", "hi", "claude -p {Prompt}", true},
        {"tool {prompt}", "two\nlines\r\n", "tool 'two lines  '", false},
        {"tool {prompt} --again {prompt}", "x", "tool 'x' --again 'x'", false},
        {"tool {prompt}", "it's \"q\"", "tool 'it'\\''s \"q\"'", false},
        {"tool {prompt}", "{prompt}", "tool '{prompt}'", false},
        {"tool {prompt}", "", "tool ''", false},
    };
    for (const Case& c : cases) {
        CliCommandLine built = buildCliCommandLine(c.command, c.prompt);
        EXPECT_EQ(built.line, c.line) << c.command;
        EXPECT_EQ(built.promptOnStdin, c.onStdin) << c.command;
    }
}

}  // namespace
}  // namespace ts::ai

#include "ai/cli_command_line.h"

#include <gtest/gtest.h>

namespace ts::ai {
namespace {

TEST(CliCommandLine, PlaceholderOrStandardInput) {
    struct Case {
        std::string command, prompt, posixLine, cmdLine;
        bool onStdin;
    };
    const Case cases[] = {
        {"claude -p", "hi\nthere", "claude -p", "claude -p", true},
        {"claude -p {Prompt}", "hi", "claude -p {Prompt}", "claude -p {Prompt}", true},
        {"tool {prompt}", "two\nlines\r\n", "tool 'two lines  '", "tool \"two lines  \"", false},
        {"tool {prompt} --again {prompt}", "x", "tool 'x' --again 'x'", "tool \"x\" --again \"x\"", false},
        {"tool {prompt}", "it's \"q\"", "tool 'it'\\''s \"q\"'", "tool \"it's \"\"q\"\"\"", false},
        {"tool {prompt}", "{prompt}", "tool '{prompt}'", "tool \"{prompt}\"", false},
        {"tool {prompt}", "", "tool ''", "tool \"\"", false},
    };
    for (const Case& c : cases) {
        CliCommandLine built = buildCliCommandLine(c.command, c.prompt);
#ifdef _WIN32
        EXPECT_EQ(built.line, c.cmdLine) << c.command;
#else
        EXPECT_EQ(built.line, c.posixLine) << c.command;
#endif
        EXPECT_EQ(built.promptOnStdin, c.onStdin) << c.command;
    }
}

}  // namespace
}  // namespace ts::ai

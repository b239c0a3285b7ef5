// The interpreter's command line of an ai_send_cli run. The template is the user's
// own and runs as given; the prompt is outside input and can never change
// what the shell runs.
#pragma once
#include <string>

namespace ts::ai {

struct CliCommandLine {
    std::string line;
    bool promptOnStdin = false;  // no "{prompt}" in the template
};

// Every "{prompt}" in `command` becomes the prompt with each CR and each LF
// turned into one blank, quoted for the interpreter (shellQuoted). A
// template without the placeholder runs unchanged, the prompt going to the
// tool's standard input.
CliCommandLine buildCliCommandLine(const std::string& command, const std::string& prompt);

}  // namespace ts::ai

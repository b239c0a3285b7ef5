#include "ai/cli_command_line.h"

#include <string_view>

#include "platform/shell_command.h"

namespace ts::ai {
namespace {

constexpr std::string_view kPlaceholder = "{prompt}";

std::string quotedPrompt(std::string prompt) {
    for (char& c : prompt)
        if (c == '\r' || c == '\n') c = ' ';
    return shellQuoted(prompt);
}

}  // namespace

CliCommandLine buildCliCommandLine(const std::string& command, const std::string& prompt) {
    if (command.find(kPlaceholder) == std::string::npos) return {command, true};
    const std::string quoted = quotedPrompt(prompt);
    std::string line;
    std::size_t from = 0;
    for (std::size_t at; (at = command.find(kPlaceholder, from)) != std::string::npos; from = at + kPlaceholder.size())
        line.append(command, from, at - from).append(quoted);
    line.append(command, from);
    return {line, false};
}

}  // namespace ts::ai

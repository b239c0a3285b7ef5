/*
 * Runs a command line through /bin/sh -c and quotes text for the shell.
 */
#include "platform/shell_command.h"

namespace ts {

ProcessSpec shellCommand(const std::string& line) {
    ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.args = {"-c", line};
    return spec;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace ts

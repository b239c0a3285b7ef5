// A command line for the system's command interpreter: /bin/sh -c on Linux,
// cmd /C on Windows, which receives the line exactly as given.
#pragma once
#include <string>

#include "platform/process.h"

namespace ts {

// The program and arguments that run `line`; the caller sets the rest.
ProcessSpec shellCommand(const std::string& line);

// `text` (without line breaks) as one quoted word of a line for that
// interpreter: in POSIX single quotes ("'" written as '\''), for cmd between
// double quotes with each double quote doubled, so that cmd's own operators
// in it stay quoted. (cmd still expands %NAME% inside quotes.)
std::string shellQuoted(const std::string& text);

}  // namespace ts

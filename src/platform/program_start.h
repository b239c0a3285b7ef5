// What a command-line program's main() needs to behave the same on every
// platform: its arguments as UTF-8 (on Windows the narrow argv is in the ANSI
// code page, so they are read from the UTF-16 command line), and standard
// streams that carry bytes unchanged (no "\r\n" for "\n" on Windows).
#pragma once
#include <string>
#include <vector>

namespace ts {

std::vector<std::string> utf8Arguments(int argc, char** argv);
void useBinaryStandardStreams();

}  // namespace ts

/*
 * Linux arguments pass through unchanged; the standard-stream hook does nothing.
 */
#include "platform/program_start.h"

namespace ts {

std::vector<std::string> utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void useBinaryStandardStreams() {}

}  // namespace ts

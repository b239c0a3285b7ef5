// Lines of tool output: split at line feeds, a carriage return right before
// a line feed belongs to the break, and a final line feed starts no
// further line.
#pragma once
#include <string_view>
#include <vector>

namespace ts::ai {

std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace ts::ai

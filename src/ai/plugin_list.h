// Plugin names read out of a CLI tool's "plugin list" output.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ts::ai {

// A JSON array of plugin objects: each element's first string among `name`,
// `id` and `plugin`, skipping elements whose `enabled` is false. Anything
// but an array gives no names. Throws CommandError when the text is not
// JSON.
std::vector<std::string> pluginsFromJson(std::string_view text);

// Lines containing "installed, enabled": the first word of each.
std::vector<std::string> pluginsFromLines(std::string_view text);

}  // namespace ts::ai

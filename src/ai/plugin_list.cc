/*
 * Reads plugin names from the two forms of tool output. pluginsFromJson parses strictly, so
 * malformed JSON is an error. pluginsFromLines accepts any text and keeps the first word of each
 * matching line.
 */
#include "ai/plugin_list.h"

#include "ai/text_lines.h"
#include "core/command_error.h"
#include "core/json.h"
#include "core/unicode_space.h"

namespace ts::ai {

std::vector<std::string> pluginsFromJson(std::string_view text) {
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw CommandError(std::string("プラグイン一覧を読み取れませんでした: ") + e.what());
    }
    std::vector<std::string> names;
    if (!value.is_array()) return names;
    for (const Json& element : value) {
        if (!element.is_object()) continue;
        auto enabled = element.find("enabled");
        // Only an explicit false skips an element. A missing or non-boolean enabled counts as
        // enabled.
        if (enabled != element.end() && enabled->is_boolean() && !enabled->get<bool>()) continue;
        // Takes the first string member in this order, so {"id":"x","name":"y"} gives "y". An
        // element with none of them adds nothing.
        for (const char* member : {"name", "id", "plugin"}) {
            auto it = element.find(member);
            if (it != element.end() && it->is_string()) {
                names.push_back(*it);
                break;
            }
        }
    }
    return names;
}

std::vector<std::string> pluginsFromLines(std::string_view text) {
    std::vector<std::string> names;
    for (std::string_view line : splitLines(text))
        if (line.find("installed, enabled") != std::string_view::npos) names.emplace_back(firstWord(line));
    return names;
}

}  // namespace ts::ai

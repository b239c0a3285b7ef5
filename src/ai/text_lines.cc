/*
 * Finds each line feed in turn. A final piece with no line feed is kept as it is, so "a\r\nb\r"
 * gives "a" and "b\r", and empty text gives no lines.
 */
#include "ai/text_lines.h"

namespace ts::ai {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            lines.push_back(line);
            break;
        }
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace ts::ai

/*
 * Turns the document's dialog options into a DialogSpec, converting each filter extension into a
 * case-insensitive glob.
 */
#include "shell/dialog_options.h"

#include <cctype>

namespace ts::shell {
namespace {

std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    // A missing or non-string value reads as empty, so the dialog gets no title or start folder.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string anyCasePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (unsigned char c : extension) {
        if (std::isalpha(c)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(c));
            pattern += static_cast<char>(std::toupper(c));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            pattern += '[';
            pattern += static_cast<char>(c);
            pattern += ']';
        } else {
            pattern += static_cast<char>(c);
        }
    }
    return pattern;
}

DialogSpec readDialogOptions(const Json& options) {
    DialogSpec spec;
    if (!options.is_object()) return spec;
    spec.title = text(options, "title");
    spec.folder = text(options, "defaultPath");
    auto multiple = options.find("multiple");
    // Only the JSON value true counts; 1 or "true" leave it false.
    spec.multiple = multiple != options.end() && *multiple == true;
    auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array()) return spec;
    for (const Json& f : *filters) {
        if (!f.is_object()) continue;
        DialogFilterSpec filter{text(f, "name"), {}};
        // A missing or non-array extension list still adds the filter with no patterns; non-string
        // entries are dropped.
        if (auto ext = f.find("extensions"); ext != f.end() && ext->is_array())
            for (const Json& e : *ext)
                if (e.is_string()) filter.patterns.push_back(anyCasePattern(e.get<std::string>()));
        spec.filters.push_back(std::move(filter));
    }
    return spec;
}

}  // namespace ts::shell

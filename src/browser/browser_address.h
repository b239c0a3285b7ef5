// What the pane opens for a text the user typed: an http or https address
// as given, a bare host name with "https://" put in front, or otherwise a web
// search for the text.
#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "browser/web_url.h"

namespace ts::browser {

// The message to show, e.g. "URL が空です".
struct AddressError {
    std::string message;
};

std::variant<WebUrl, AddressError> normalizeBrowserUrl(std::string_view text);

// The search address for `query`: the search page with q= the query's UTF-8
// bytes, letters, digits and "-._~" kept, space as "+", the rest as %XX.
std::string searchAddress(std::string_view query);

}  // namespace ts::browser

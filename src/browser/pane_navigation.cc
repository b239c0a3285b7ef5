/*
 * Both checks reduce the address to its scheme through parseWebUrl. An address that parses to
 * neither WebUrl nor OtherScheme yields an empty scheme and is refused.
 */
#include "browser/pane_navigation.h"

#include <variant>

#include "browser/web_url.h"

namespace ts::browser {
namespace {

std::string_view schemeOf(const UrlParse& parsed) {
    if (auto* url = std::get_if<WebUrl>(&parsed)) return url->scheme;
    if (auto* other = std::get_if<OtherScheme>(&parsed)) return other->scheme;
    return {};
}

// "about:blank" and "about:srcdoc", with or without a query or fragment.
bool isInlineAbout(std::string_view uri) {
    // With no colon, find gives npos, and npos + 1 wraps to 0, so rest is the whole address. In
    // practice this runs only once the scheme is about.
    const std::string_view rest = uri.substr(uri.find(':') + 1);
    const std::string_view page = rest.substr(0, rest.find_first_of("?#"));
    return page == "blank" || page == "srcdoc";
}

}  // namespace

bool frameMayLoad(std::string_view uri) {
    const UrlParse parsed = parseWebUrl(uri);
    const std::string_view scheme = schemeOf(parsed);
    if (scheme == "http" || scheme == "https" || scheme == "data" || scheme == "blob") return true;
    return scheme == "about" && isInlineAbout(uri);
}

bool mainFrameMayShow(std::string_view uri) {
    const std::string_view scheme = schemeOf(parseWebUrl(uri));
    return scheme == "http" || scheme == "https";
}

}  // namespace ts::browser

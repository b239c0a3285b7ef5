/*
 * Only an address that parseWebUrl accepts as a WebUrl reaches the launcher, in its href form;
 * anything else returns false.
 */
#include "browser/new_window_request.h"

#include <variant>

#include "browser/web_url.h"

namespace ts::browser {

bool openNewWindowRequest(UriLauncher& launcher, std::string_view uri) {
    const UrlParse parsed = parseWebUrl(uri);
    const auto* url = std::get_if<WebUrl>(&parsed);
    if (!url) return false;
    launcher.open(url->href());
    return true;
}

}  // namespace ts::browser

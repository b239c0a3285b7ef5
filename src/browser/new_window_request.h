// What the pane does when a page asks for a new window (a link with
// target=_blank, window.open): the address opens in the user's own browser,
// never in a second pane, and only when it is an http or https address.
#pragma once
#include <string_view>

#include "platform/uri_launcher.h"

namespace ts::browser {

// Whether `uri` was handed to `launcher` (in its standard text form).
bool openNewWindowRequest(UriLauncher& launcher, std::string_view uri);

}  // namespace ts::browser

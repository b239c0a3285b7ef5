// UriLauncher through GIO's default handler for the address's scheme, which
// goes through the desktop portal's OpenURI where the program runs in a
// sandbox. The launch context carries the display and the event time, so the
// desktop lets the opened browser take the focus.
#pragma once
#include "platform/uri_launcher.h"

namespace ts {

class GioUriLauncher : public UriLauncher {
public:
    void open(const std::string& uri) override;
};

}  // namespace ts

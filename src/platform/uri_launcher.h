// Hands an address to the user's default application for it: a web address
// opens in their own browser. Implemented with the desktop's URI handler;
// faked in tests, which then see what would have been opened.
//
// Threading: UI thread; the launch itself does not wait for the application.
#pragma once
#include <string>

namespace ts {

class UriLauncher {
public:
    virtual ~UriLauncher() = default;
    // Failures (no application for the address) are the desktop's to report.
    virtual void open(const std::string& uri) = 0;
};

}  // namespace ts

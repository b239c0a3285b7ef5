// Shows a desktop notification (a title and a line of text) outside the
// program's windows.
//
// Threading: UI thread.
#pragma once
#include <string>

namespace ts {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Hands the notification to the desktop and returns at once; a desktop
    // that cannot show it is reported on standard error, never to the caller.
    virtual void show(const std::string& title, const std::string& body) = 0;
};

}  // namespace ts

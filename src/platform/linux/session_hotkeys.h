// Which global-hotkey back end this desktop session gets: X key grabs in an
// X11 session; in a Wayland session the desktop's shortcut portal when it
// offers one, else X key grabs through XWayland, which see keys only while
// one of the program's windows has the focus.
//
// Threading: UI thread only.
#pragma once
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/global_hotkeys.h"

namespace ts {

// How far the hotkeys reach: "everywhere" (X grabs in X11), "portal" (the
// portal bound them, or is binding them) or "limited" (only while a window of
// the program is focused).
using HotkeyReachHandler = std::function<void(const std::string& reach)>;

// Creates the back end on `xDisplay`, asking `bus` (may be null) for the
// portal under `appId` for at most portalWaitMs. `reach` is told the reach
// at once and again whenever the portal's verdict changes it; `useToken`
// receives a portal activation's token (see PortalGlobalHotkeys). Throws what
// the back end's constructor throws.
std::unique_ptr<GlobalHotkeys> createSessionHotkeys(GDBusConnection* bus, const std::string& appId, int portalWaitMs,
                                                    const std::string& xDisplay,
                                                    std::function<void(const std::string&)> useToken,
                                                    HotkeyReachHandler reach);

}  // namespace ts

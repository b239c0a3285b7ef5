#include "platform/linux/session_hotkeys.h"

#include "platform/linux/portal_global_hotkeys.h"
#include "platform/linux/wayland_session.h"
#include "platform/linux/x11_global_hotkeys.h"

namespace ts {

// Picks the hotkey back end for this session and reports its reach. X11 sessions, and Wayland
// sessions without the portal, get X grabs. A Wayland session whose portal answers within
// portalWaitMs gets the portal back end.
std::unique_ptr<GlobalHotkeys> createSessionHotkeys(GDBusConnection* bus, const std::string& appId, int portalWaitMs,
                                                    const std::string& xDisplay,
                                                    std::function<void(const std::string&)> useToken,
                                                    HotkeyReachHandler reach) {
    if (!isWaylandSession()) {
        reach("everywhere");
    } else if (PortalGlobalHotkeys::offeredOn(bus, appId, portalWaitMs)) {
        reach("portal");
        auto portal = std::make_unique<PortalGlobalHotkeys>(bus, std::move(useToken));
        // A Failed state reports "limited"; any other state reports "portal" again.
        portal->onStateChanged([reach](PortalGlobalHotkeys::State state, const std::string&) {
            reach(state == PortalGlobalHotkeys::State::Failed ? "limited" : "portal");
        });
        return portal;
    } else {
        reach("limited");
    }
    return std::make_unique<X11GlobalHotkeys>(xDisplay);
}

}  // namespace ts

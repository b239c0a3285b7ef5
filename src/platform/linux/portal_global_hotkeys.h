// GlobalHotkeys through the desktop's global-shortcuts service (the XDG
// desktop portal's GlobalShortcuts interface on the session bus), for
// Wayland sessions, where a key grab only sees keys while one of the
// program's own windows has the focus.
//
// Every registered shortcut is bound in one portal session with its
// purpose's id and description and the shortcut as the preferred trigger;
// the desktop decides the key in the end (the user may change it in the
// keyboard settings). Any change of the set binds it again in a fresh
// session, once per turn of the main loop, so replacing the quick key is
// one re-bind, and a refused one that leaves the set as it was is none. `Activated` for a bound id runs that shortcut's callback.
//
// The only refusal is a shortcut this program already holds; the desktop's
// verdict arrives later and is reported through onStateChanged.
//
// Threading: UI thread only; D-Bus calls are asynchronous and their answers
// arrive on the default main context.
#pragma once
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/global_hotkeys.h"

namespace ts {

class PortalGlobalHotkeys : public GlobalHotkeys {
public:
    enum class State { Binding, Bound, Failed };

    // Whether `bus` offers the GlobalShortcuts portal, asked once and waited
    // for at most timeoutMs. Before asking, the program introduces itself to
    // the portal under `appId` (newer portals need that from programs
    // outside a sandbox; older ones do not know the call, which is fine).
    static bool offeredOn(GDBusConnection* bus, const std::string& appId, int timeoutMs);

    // `useToken` receives the activation token of an activation (empty when
    // the desktop sent none) just before its callback runs, and an empty
    // token right after.
    PortalGlobalHotkeys(GDBusConnection* bus, std::function<void(const std::string&)> useToken);
    ~PortalGlobalHotkeys() override;
    PortalGlobalHotkeys(const PortalGlobalHotkeys&) = delete;
    PortalGlobalHotkeys& operator=(const PortalGlobalHotkeys&) = delete;

    void registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                          const ShortcutPurpose& purpose = {}) override;
    void unregisterShortcut(const Shortcut& shortcut) override;

    State state() const;
    // Called on every change of state(); `reason` says why binding failed.
    void onStateChanged(std::function<void(State, const std::string& reason)> handler);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ts

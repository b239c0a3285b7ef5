// GlobalHotkeys over X11 passive key grabs on the root window, on a display
// connection of its own that is watched from the default GLib main context.
//
// A combination is grabbed together with its CapsLock/NumLock variants so it
// works whatever the lock state. X lets one client grab a combination twice,
// so a table of our own grabs refuses duplicates; a combination another
// client holds is refused through the server's BadAccess.
//
// Threading: construct, use and destroy on the UI thread (the thread that
// runs the default main context).
#pragma once
#include <memory>
#include <string>

#include "platform/global_hotkeys.h"

namespace ts {

class X11GlobalHotkeys : public GlobalHotkeys {
public:
    // Opens the named display (e.g. ":0", the name GDK uses). Throws
    // HotkeyError when it cannot.
    explicit X11GlobalHotkeys(const std::string& displayName);
    ~X11GlobalHotkeys() override;
    X11GlobalHotkeys(const X11GlobalHotkeys&) = delete;
    X11GlobalHotkeys& operator=(const X11GlobalHotkeys&) = delete;

    void registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                          const ShortcutPurpose& purpose = {}) override;
    void unregisterShortcut(const Shortcut& shortcut) override;

    // Makes a round trip to the server and handles every event that came
    // before its answer. The main loop handles events by itself; this is for
    // callers that must know that a press has been seen.
    void sync();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ts

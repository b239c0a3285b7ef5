// Tray over Ayatana AppIndicator (StatusNotifierItem). Hosts open the menu
// on any click, so the first menu item is the usual way to toggle; a middle
// click activates that first item too.
//
// Threading: UI thread only, after GTK is initialised.
#pragma once
#include <memory>

#include "platform/tray.h"

namespace ts {

class AppIndicatorTray : public Tray {
public:
    AppIndicatorTray();
    ~AppIndicatorTray() override;
    AppIndicatorTray(const AppIndicatorTray&) = delete;
    AppIndicatorTray& operator=(const AppIndicatorTray&) = delete;

    void create(const TraySpec& spec) override;
    // Asks the session bus for a registered StatusNotifier host, and the X
    // server for an XEmbed tray (the library's fallback).
    bool shown() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ts

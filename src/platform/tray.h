// The notification-area icon with its context menu.
//
// Threading: UI thread only; callbacks run on the UI thread.
#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ts {

struct TrayMenuItem {
    std::string id;
    std::string text;
};

struct TraySpec {
    std::string id;                  // stable identifier of the icon
    std::filesystem::path icon;      // image file (PNG or SVG)
    std::string title;               // shown as the tooltip where the host shows one
    std::vector<TrayMenuItem> items; // in menu order
    std::function<void(const std::string& id)> onMenuItem;
    // A primary click on the icon, where the host reports one. Hosts that
    // open the menu on every click instead let a middle click activate the
    // first menu item.
    std::function<void()> onToggle;
};

class TrayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tray {
public:
    virtual ~Tray() = default;
    // Builds the menu and shows the icon; it stays until the object goes.
    // Throws TrayError when either cannot be built.
    virtual void create(const TraySpec& spec) = 0;
    // Whether the desktop has a place that shows the icon now (a
    // StatusNotifier host or an XEmbed tray); stock GNOME has neither, and
    // then the menu's items must be offered elsewhere.
    virtual bool shown() const = 0;
};

}  // namespace ts

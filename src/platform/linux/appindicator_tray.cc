/*
 * Shows a tray icon and its menu through Ayatana AppIndicator. create builds a GTK menu whose
 * items carry their ids, hands it to a new indicator and routes item activations back to the
 * spec's callback through Impl. shown reports whether the desktop can display the indicator at
 * all: it asks the D-Bus StatusNotifierWatcher whether a host is registered or, on X11, whether
 * the screen's system-tray selection has an owner. Impl holds the indicator and the menu and
 * releases both when the tray is destroyed.
 */
#include "platform/linux/appindicator_tray.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

namespace ts {
namespace {

// Reads the watcher's IsStatusNotifierHostRegistered property synchronously with a one-second
// limit, and without auto-starting a watcher; any failed call counts as no host.
bool statusNotifierHostRegistered() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) return false;  // no watcher on the bus
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // A property that is not a boolean counts as no host.
    const bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return registered;
}

// An XEmbed tray owns the selection named after the screen number, e.g. _NET_SYSTEM_TRAY_S0 on
// screen 0; any display that is not X11 returns false.
bool xembedTrayPresent() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    GdkScreen* screen = gdk_display_get_default_screen(display);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    return XGetSelectionOwner(xdisplay, XInternAtom(xdisplay, name.c_str(), False)) != None;
}

}  // namespace

// Holds one reference each to the indicator and the sunk menu, both dropped in ~Impl.
struct AppIndicatorTray::Impl {
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
    std::function<void(const std::string&)> onMenuItem;

    // Signal handler shared by every menu item: it reads the id stored on the item by create and
    // passes it on only when both the id and the callback are set.
    static void activated(GtkMenuItem* item, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "tray-item-id"));
        if (self->onMenuItem && id) self->onMenuItem(id);
    }

    ~Impl() {
        if (indicator) g_object_unref(indicator);
        if (menu) g_object_unref(menu);
    }
};

AppIndicatorTray::AppIndicatorTray() : impl_(std::make_unique<Impl>()) {}
AppIndicatorTray::~AppIndicatorTray() = default;

void AppIndicatorTray::create(const TraySpec& spec) {
    // create may run only once per tray; a second call or an empty item list throws before
    // anything is built.
    if (impl_->indicator) throw TrayError("the tray icon already exists");
    if (spec.items.empty()) throw TrayError("the tray menu has no items");
    impl_->onMenuItem = spec.onMenuItem;

    GtkWidget* menu = gtk_menu_new();
    if (!menu) throw TrayError("cannot build the tray menu");
    // Sinks the floating reference so that Impl holds its own, which ~Impl releases.
    impl_->menu = GTK_WIDGET(g_object_ref_sink(menu));
    GtkWidget* first = nullptr;
    for (const TrayMenuItem& item : spec.items) {
        GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
        // The item keeps its own copy of the id, freed together with the widget, so the spec need
        // not outlive the menu.
        g_object_set_data_full(G_OBJECT(widget), "tray-item-id", g_strdup(item.id.c_str()), g_free);
        // impl_ is the handler's data; it lives as long as the tray.
        g_signal_connect(widget, "activate", G_CALLBACK(Impl::activated), impl_.get());
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
        gtk_widget_show(widget);
        if (!first) first = widget;
    }

    // The host looks the icon up by name in the folder given as theme path.
    std::string iconName = spec.icon.empty() ? "tessarindo" : spec.icon.stem().string();
    // Example: an icon path ending in icons/app.png gives the name "app" and the icons folder as
    // the theme path; an empty icon path gives an empty folder, so the plain constructor is used
    // with the default name.
    std::string iconFolder = spec.icon.parent_path().string();
    impl_->indicator = iconFolder.empty()
        ? app_indicator_new(spec.id.c_str(), iconName.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS)
        : app_indicator_new_with_path(spec.id.c_str(), iconName.c_str(),
                                      APP_INDICATOR_CATEGORY_APPLICATION_STATUS, iconFolder.c_str());
    if (!impl_->indicator) throw TrayError("cannot create the tray icon");
    app_indicator_set_title(impl_->indicator, spec.title.c_str());
    app_indicator_set_menu(impl_->indicator, GTK_MENU(menu));
    // The secondary activation, a middle click, fires the first item.
    app_indicator_set_secondary_activate_target(impl_->indicator, first);
    app_indicator_set_status(impl_->indicator, APP_INDICATOR_STATUS_ACTIVE);
}

// False before create; after it, true if either kind of host is present.
bool AppIndicatorTray::shown() const {
    return impl_->indicator && (statusNotifierHostRegistered() || xembedTrayPresent());
}

}  // namespace ts

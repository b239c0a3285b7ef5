#include "platform/linux/appindicator_tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

namespace ts {

struct AppIndicatorTray::Impl {
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
    std::function<void(const std::string&)> onMenuItem;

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
    if (impl_->indicator) throw TrayError("the tray icon already exists");
    if (spec.items.empty()) throw TrayError("the tray menu has no items");
    impl_->onMenuItem = spec.onMenuItem;

    GtkWidget* menu = gtk_menu_new();
    if (!menu) throw TrayError("cannot build the tray menu");
    impl_->menu = GTK_WIDGET(g_object_ref_sink(menu));
    GtkWidget* first = nullptr;
    for (const TrayMenuItem& item : spec.items) {
        GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
        g_object_set_data_full(G_OBJECT(widget), "tray-item-id", g_strdup(item.id.c_str()), g_free);
        g_signal_connect(widget, "activate", G_CALLBACK(Impl::activated), impl_.get());
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
        gtk_widget_show(widget);
        if (!first) first = widget;
    }

    // The host looks the icon up by name in the folder given as theme path.
    std::string iconName = spec.icon.empty() ? "tessarindo" : spec.icon.stem().string();
    std::string iconFolder = spec.icon.parent_path().string();
    impl_->indicator = iconFolder.empty()
        ? app_indicator_new(spec.id.c_str(), iconName.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS)
        : app_indicator_new_with_path(spec.id.c_str(), iconName.c_str(),
                                      APP_INDICATOR_CATEGORY_APPLICATION_STATUS, iconFolder.c_str());
    if (!impl_->indicator) throw TrayError("cannot create the tray icon");
    app_indicator_set_title(impl_->indicator, spec.title.c_str());
    app_indicator_set_menu(impl_->indicator, GTK_MENU(menu));
    app_indicator_set_secondary_activate_target(impl_->indicator, first);
    app_indicator_set_status(impl_->indicator, APP_INDICATOR_STATUS_ACTIVE);
}

}  // namespace ts

#include "platform/linux/appindicator_tray.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/app_icon.h"
#include "xvfb_server.h"

namespace ts {
namespace {

// The tray's menu, found among GTK's toplevels: a menu lives in a popup window.
GtkMenu* findMenu() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkMenu* menu = nullptr;
    for (GList* l = toplevels; l && !menu; l = l->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
        if (child && GTK_IS_MENU(child)) menu = GTK_MENU(child);
    }
    g_list_free(toplevels);
    return menu;
}

TEST(AppIndicatorTray, BuildsTheMenuInOrderAndReportsItsItemsById) {
    if (testDisplay().empty()) GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", testDisplay().c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

    std::vector<std::string> chosen;
    TraySpec spec;
    spec.id = "main-tray";
    spec.icon = appIconPath();
    spec.title = "Tessarindo — tooltip";
    spec.items = {{"show", "表示/非表示"}, {"board", "BOARD を開く (Ctrl+Shift+1)"}, {"quit", "終了"}};
    spec.onMenuItem = [&](const std::string& id) { chosen.push_back(id); };
    AppIndicatorTray tray;
    tray.create(spec);
    EXPECT_THROW(tray.create(spec), TrayError);

    GtkMenu* menu = findMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = items; l; l = l->next) {
        texts.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)));
        gtk_menu_item_activate(GTK_MENU_ITEM(l->data));
    }
    g_list_free(items);
    EXPECT_EQ(texts, (std::vector<std::string>{"表示/非表示", "BOARD を開く (Ctrl+Shift+1)", "終了"}));
    EXPECT_EQ(chosen, (std::vector<std::string>{"show", "board", "quit"}));
}

TEST(AppIndicatorTray, TheIconIsFound) {
    std::filesystem::path icon = appIconPath();
    EXPECT_EQ(icon.filename(), "tessarindo-256.png");
    EXPECT_TRUE(std::filesystem::is_regular_file(icon));
}

}  // namespace
}  // namespace ts

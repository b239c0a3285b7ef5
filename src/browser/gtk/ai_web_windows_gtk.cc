/*
 * Creates the AI sites' windows and shows them again, all on the UI thread, keeping one entry per
 * label. create applies a remembered size (never below the spec's minimum) and a remembered place
 * (only when a monitor still overlaps it), then connects configure and window-state handlers to
 * that window's entry. Those handlers keep the entry's unmaximised geometry and maximised flag
 * current. geometries reads the entries back, with each window's visibility, for saving.
 */
#include "browser/gtk/ai_web_windows_gtk.h"

#include "browser/gtk/web_page_context.h"
#include "core/command_error.h"

namespace ts::browser {
namespace {

// A remembered place is used only while a monitor still shows part of it.
bool onSomeMonitor(GdkDisplay* display, const WindowGeometry& g) {
    const GdkRectangle rect{g.x, g.y, g.width, g.height};
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkRectangle area;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
        // With a null destination this only tests for overlap. For example, a window saved at
        // x=3000 on a single monitor 1920 pixels wide misses every monitor, so it opens where the
        // window manager puts it.
        if (gdk_rectangle_intersect(&rect, &area, nullptr)) return true;
    }
    return false;
}

}  // namespace

bool AiWebWindowsGtk::present(const std::string& label) {
    return ui_.run([&] {
        auto it = windows_.find(label);
        // False tells the caller that no window has this label yet.
        if (it == windows_.end()) return false;
        GtkWindow* window = it->second.window;
        gtk_window_deiconify(window);
        gtk_widget_show(GTK_WIDGET(window));
        gtk_window_present(window);
        return true;
    });
}

void AiWebWindowsGtk::create(const AiWindowSpec& spec) {
    ui_.run([&] {
        // A duplicate label throws before anything is made, so the existing window and its
        // handlers stay untouched.
        if (windows_.count(spec.label)) throw CommandError("a window labelled \"" + spec.label + "\" already exists");
        if (!gdk_display_get_default()) throw CommandError("no display");
        Window& entry = windows_[spec.label];
        GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        entry.window = window;
        gtk_window_set_title(window, spec.title.c_str());
        gtk_window_set_role(window, spec.label.c_str());
        GdkGeometry hints{};
        hints.min_width = spec.minWidth;
        hints.min_height = spec.minHeight;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
        // x and y stay 0 unless the remembered place is used below.
        entry.normal = {0, 0, spec.width, spec.height, false, true};
        if (auto it = saved_.find(spec.label); it != saved_.end()) {
            // A saved width of 300 with minWidth 400 gives 400.
            entry.normal.width = std::max(it->second.width, spec.minWidth);
            entry.normal.height = std::max(it->second.height, spec.minHeight);
            if (onSomeMonitor(gtk_widget_get_display(GTK_WIDGET(window)), it->second)) {
                gtk_window_move(window, it->second.x, it->second.y);
                entry.normal.x = it->second.x;
                entry.normal.y = it->second.y;
            }
            if (it->second.maximized) gtk_window_maximize(window);
        }
        gtk_window_set_default_size(window, entry.normal.width, entry.normal.height);

        WebKitWebView* view = newWebPageView();
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        // Closing only hides: the page and its sign-in stay for the next open.
        g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
        // std::map never moves its entries, so this pointer stays valid for as long as the entry
        // exists.
        g_signal_connect(window, "configure-event", G_CALLBACK(&AiWebWindowsGtk::onConfigure), &entry);
        g_signal_connect(window, "window-state-event", G_CALLBACK(&AiWebWindowsGtk::onWindowState), &entry);
        webkit_web_view_load_uri(view, spec.url.c_str());
        gtk_widget_show_all(GTK_WIDGET(window));
        gtk_window_present(window);
    });
}

WindowStates AiWebWindowsGtk::geometries() const {
    WindowStates states;
    for (const auto& [label, entry] : windows_) {
        WindowGeometry g = entry.normal;
        g.maximized = entry.maximized;
        // A window closed by the user is only hidden, so it is saved as not visible.
        g.visible = gtk_widget_get_visible(GTK_WIDGET(entry.window));
        states[label] = g;
    }
    return states;
}

gboolean AiWebWindowsGtk::onConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* entry = static_cast<Window*>(data);
    // While the window is maximised, its reported size is the screen's; skipping it keeps the size
    // and place to restore.
    if (!entry->maximized) {
        gtk_window_get_position(GTK_WINDOW(widget), &entry->normal.x, &entry->normal.y);
        gtk_window_get_size(GTK_WINDOW(widget), &entry->normal.width, &entry->normal.height);
    }
    return FALSE;
}

gboolean AiWebWindowsGtk::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<Window*>(data)->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    return FALSE;
}

}  // namespace ts::browser

#include "shell/app_window.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>

namespace ts::shell {
namespace {

// A saved place is used only while some monitor still shows part of it, so
// a window never comes back off-screen after the monitors changed.
bool onSomeMonitor(GdkDisplay* display, const WindowGeometry& g) {
    const GdkRectangle rect{g.x, g.y, g.width, g.height};
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkRectangle area;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
        if (gdk_rectangle_intersect(&rect, &area, nullptr)) return true;
    }
    return false;
}

constexpr guint kResizeWaitMs = 250;

}  // namespace

AppWindow::AppWindow(const WindowSpec& spec, std::unique_ptr<DocumentView> view,
                     const std::optional<WindowGeometry>& saved)
    : spec_(spec), view_(std::move(view)) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, spec.title.c_str());
    gtk_window_set_role(window_, spec.label.c_str());
    gtk_window_set_decorated(window_, FALSE);
    gtk_window_set_keep_above(window_, TRUE);
    gtk_window_set_resizable(window_, spec.resizable);
    gtk_window_set_skip_taskbar_hint(window_, spec.skipTaskbar);
    if (spec.centred) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

    // Transparent wherever the document paints nothing.
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), rgba);
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);

    if (!spec.documentTakesDrops) gtk_drag_dest_unset(view_->widget());

    overlay_ = GTK_OVERLAY(gtk_overlay_new());
    gtk_container_add(GTK_CONTAINER(overlay_), view_->widget());
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(overlay_));
    gtk_widget_show_all(GTK_WIDGET(overlay_));
    notice_ = std::make_unique<SpokenNotice>(overlay_);

    normal_ = {0, 0, spec.width, spec.height, false, spec.visible};
    if (saved && spec.rememberState) {
        normal_.width = saved->width;
        normal_.height = saved->height;
        if (onSomeMonitor(gtk_widget_get_display(GTK_WIDGET(window_)), *saved)) {
            gtk_window_move(window_, saved->x, saved->y);
            normal_.x = saved->x;
            normal_.y = saved->y;
            placed_ = true;
        }
        if (saved->maximized) gtk_window_maximize(window_);
    }
    applySize(normal_.width, normal_.height);

    g_signal_connect(window_, "delete-event", G_CALLBACK(&AppWindow::onDelete), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(&AppWindow::onConfigure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(&AppWindow::onWindowState), this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(&AppWindow::onActiveChanged), this);
    gtk_widget_add_events(GTK_WIDGET(window_), GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(window_, "enter-notify-event", G_CALLBACK(&AppWindow::onCrossing), this);
    g_signal_connect(window_, "leave-notify-event", G_CALLBACK(&AppWindow::onCrossing), this);
    focusPolicy_ = std::make_unique<FocusPolicy>(
        window_, [this] { if (isVisible()) focus(); }, [this] { focusChanged(); });

    // Realised now, so showing it later only maps it.
    gtk_widget_realize(GTK_WIDGET(window_));
    if (spec.visible) {
        show();
        focus();
    }
}

bool AppWindow::isVisible() const { return gtk_widget_get_visible(GTK_WIDGET(window_)); }

void AppWindow::show() {
    // Without a place of its own a window is placed anew by the window
    // manager on every map: the place the user dragged it to goes with it.
    if (placed_ && spec_.rememberState && !isVisible()) gtk_window_move(window_, normal_.x, normal_.y);
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_deiconify(window_);
}

void AppWindow::hide() {
    if (!isVisible()) return;
    rememberNormalGeometry();
    gtk_widget_hide(GTK_WIDGET(window_));
    if (geometryChanged_) geometryChanged_();
}

void AppWindow::focus() {
    // A hotkey press is the user's request: present with the server's
    // current time so focus-stealing prevention lets it through.
    guint32 now = GDK_CURRENT_TIME;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) now = gdk_x11_get_server_time(gdkWindow);
    gtk_window_present_with_time(window_, now);
}

void AppWindow::focusWithStartupId(const std::string& startupId) {
    // The id records the time of the user's request after "_TIME"; the window
    // manager weighs that time against the user's last action elsewhere.
    guint32 time = GDK_CURRENT_TIME;
    if (auto at = startupId.rfind("_TIME"); at != std::string::npos) {
        const std::string digits = startupId.substr(at + 5);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
            time = static_cast<guint32>(std::stoull(digits.substr(0, 10)));
    }
    gtk_window_set_startup_id(window_, startupId.c_str());
    if (time == GDK_CURRENT_TIME) {
        focus();
        return;
    }
    gtk_window_present_with_time(window_, time);
}

void AppWindow::centre() {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
    GdkMonitor* monitor = gdkWindow ? gdk_display_get_monitor_at_window(display, gdkWindow) : nullptr;
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

void AppWindow::startDragging() {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_))));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window_, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

void AppWindow::toggleMaximize() {
    if (maximized_)
        gtk_window_unmaximize(window_);
    else
        gtk_window_maximize(window_);
}

void AppWindow::setSize(double width, double height, bool physical, std::function<void()> applied) {
    const double scale = physical ? scaleFactor() : 1.0;
    const int w = std::max(1, static_cast<int>(std::lround(width / scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height / scale)));
    int currentWidth = 0, currentHeight = 0;
    gtk_window_get_size(window_, &currentWidth, &currentHeight);
    finishResize();  // an earlier request is as done as it will get
    applySize(w, h);
    if (!isVisible() || (w == currentWidth && h == currentHeight)) {
        applied();
        return;
    }
    // The window manager may adjust or refuse the size; answer at its next
    // configure, or after a short wait when none comes.
    resizeApplied_ = std::move(applied);
    resizeTimeout_ = g_timeout_add(kResizeWaitMs, &AppWindow::onResizeTimeout, this);
}

void AppWindow::finishResize() {
    if (resizeTimeout_) g_source_remove(resizeTimeout_);
    resizeTimeout_ = 0;
    if (auto applied = std::exchange(resizeApplied_, nullptr)) applied();
}

gboolean AppWindow::onResizeTimeout(gpointer data) {
    auto* self = static_cast<AppWindow*>(data);
    self->resizeTimeout_ = 0;
    self->finishResize();
    return G_SOURCE_REMOVE;
}

void AppWindow::applySize(int width, int height) {
    // GTK sizes a window by its content's request unless told otherwise,
    // and keeps a window that is not resizable at its minimum size.
    GdkGeometry hints{};
    hints.min_width = spec_.resizable ? spec_.minWidth : width;
    hints.min_height = spec_.resizable ? spec_.minHeight : height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (!spec_.resizable) gtk_widget_set_size_request(GTK_WIDGET(window_), width, height);
    gtk_window_set_default_size(window_, width, height);
    gtk_window_resize(window_, width, height);
}

int AppWindow::scaleFactor() const { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

std::pair<int, int> AppWindow::outerSize() const {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    const int scale = scaleFactor();
    return {width * scale, height * scale};
}

void AppWindow::setAlwaysOnTop(bool value) { gtk_window_set_keep_above(window_, value); }

void AppWindow::setOpacity(double value) { gtk_widget_set_opacity(GTK_WIDGET(overlay_), std::clamp(value, 0.0, 1.0)); }

void AppWindow::rememberNormalGeometry() {
    if (!isVisible() || maximized_) return;
    gtk_window_get_position(window_, &normal_.x, &normal_.y);
    gtk_window_get_size(window_, &normal_.width, &normal_.height);
    placed_ = true;
}

WindowGeometry AppWindow::geometry() const {
    // normal_ follows every configure while the window is not maximised.
    WindowGeometry g = normal_;
    g.maximized = maximized_;
    g.visible = isVisible();
    return g;
}

gboolean AppWindow::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<AppWindow*>(data)->hide();
    return TRUE;  // never destroyed while the program runs
}

gboolean AppWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
    auto* self = static_cast<AppWindow*>(data);
    if (event->width != self->lastWidth_ || event->height != self->lastHeight_) {
        // A tooltip of what stood under the pointer (the folded launcher's)
        // would stay painted over whatever the new size shows; the engine
        // sets a new one as the pointer moves on.
        gtk_widget_set_has_tooltip(self->view_->widget(), FALSE);
        self->lastWidth_ = event->width;
        self->lastHeight_ = event->height;
    }
    if (!self->maximized_) {
        gtk_window_get_position(self->window_, &self->normal_.x, &self->normal_.y);
        self->normal_.width = event->width;
        self->normal_.height = event->height;
        if (self->isVisible()) self->placed_ = true;
    }
    if (self->resizeApplied_) self->finishResize();
    if (self->geometryChanged_) self->geometryChanged_();
    return FALSE;
}

gboolean AppWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<AppWindow*>(data);
    self->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    if (self->geometryChanged_) self->geometryChanged_();
    return FALSE;
}

void AppWindow::onActiveChanged(GObject*, GParamSpec*, gpointer data) {
    static_cast<AppWindow*>(data)->focusChanged();
}

// The document's own pointer-leave cannot be trusted: under XWayland the
// leave carries the last position inside the window, so the engine takes the
// pointer as still over the page. The window's own crossing says it plainly.
gboolean AppWindow::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* self = static_cast<AppWindow*>(data);
    // Moves between the window and the views inside it are no crossings of
    // the window; a grab's crossings (a dialog of the program's own taking
    // the pointer) leave the pointer where it was.
    if (event->window != gtk_widget_get_window(GTK_WIDGET(self->window_)) || event->detail == GDK_NOTIFY_INFERIOR ||
        event->mode != GDK_CROSSING_NORMAL)
        return FALSE;
    const bool inside = event->type == GDK_ENTER_NOTIFY;
    if (inside != self->pointerInside_) {
        self->pointerInside_ = inside;
        self->view_->deliver(Json{{"event", "window:pointer"}, {"payload", inside}}.dump());
    }
    return FALSE;
}

void AppWindow::focusChanged() {
    if (focusChanged_)
        focusChanged_();
    else
        refreshFocus();
}

void AppWindow::refreshFocus() {
    const bool focused = focusPolicy_->holdsFocus();
    if (focused == focused_) return;
    focused_ = focused;
    view_->deliver(Json{{"event", "window:focus"}, {"payload", focused}}.dump());
    if (!focused && spec_.hideWhenInactive) hide();
}

}  // namespace ts::shell

#include "shell/focus_policy.h"

#include <gdk/gdkx.h>

namespace ts::shell {
namespace {

// After a modal dialog goes, how long the focus has to come back before the
// window's focus is looked at again.
constexpr guint kModalSettleMs = 400;

}  // namespace

FocusPolicy::FocusPolicy(GtkWindow* window, std::function<void()> refocus, std::function<void()> recheck)
    : window_(window), refocus_(std::move(refocus)), recheck_(std::move(recheck)) {}

FocusPolicy::~FocusPolicy() {
    forgetModal();
    if (modalSettle_) g_source_remove(modalSettle_);
}

bool FocusPolicy::holdsFocus() {
    GtkWindow* modal = shownModal();
    if (modal) watchModal(modal);
    return gtk_window_is_active(window_) || xFocusInside() || modal;
}

GtkWindow* FocusPolicy::shownModal() const {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* item = all; item && !found; item = item->next) {
        auto* other = GTK_WINDOW(item->data);
        if (other != window_ && gtk_window_get_modal(other) && gtk_window_get_transient_for(other) == window_ &&
            gtk_widget_get_visible(GTK_WIDGET(other)))
            found = other;
    }
    g_list_free(all);
    return found;
}

void FocusPolicy::watchModal(GtkWindow* modal) {
    if (modal == modal_) return;
    forgetModal();
    modal_ = modal;
    g_object_add_weak_pointer(G_OBJECT(modal_), reinterpret_cast<gpointer*>(&modal_));
    modalHidden_ = g_signal_connect(modal_, "hide", G_CALLBACK(&FocusPolicy::onModalHidden), this);
}

void FocusPolicy::forgetModal() {
    if (!modal_) return;
    g_signal_handler_disconnect(modal_, modalHidden_);
    g_object_remove_weak_pointer(G_OBJECT(modal_), reinterpret_cast<gpointer*>(&modal_));
    modal_ = nullptr;
    modalHidden_ = 0;
}

void FocusPolicy::onModalHidden(GtkWidget*, gpointer data) {
    auto* self = static_cast<FocusPolicy*>(data);
    self->forgetModal();
    // The user answered the dialog: the focus goes back where it came from,
    // as window managers do for a dialog's parent. The focus is looked at
    // again once that has had time to arrive (it moves nowhere else while
    // the window is on screen, so no loss is reported in between).
    self->refocus_();
    if (self->modalSettle_) g_source_remove(self->modalSettle_);
    self->modalSettle_ = g_timeout_add(kModalSettleMs, &FocusPolicy::onModalSettled, self);
}

gboolean FocusPolicy::onModalSettled(gpointer data) {
    auto* self = static_cast<FocusPolicy*>(data);
    self->modalSettle_ = 0;
    self->recheck_();
    return G_SOURCE_REMOVE;
}

bool FocusPolicy::xFocusInside() const {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) || !gtk_widget_get_visible(GTK_WIDGET(window_))) return false;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const Window own = GDK_WINDOW_XID(gdkWindow);
    Window focus = None;
    int revert = 0;
    bool inside = false;
    gdk_x11_display_error_trap_push(display);
    XGetInputFocus(xdisplay, &focus, &revert);
    while (focus != None && focus != PointerRoot && !inside) {
        inside = focus == own;
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(xdisplay, focus, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        focus = parent == root ? None : parent;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return inside;
}

}  // namespace ts::shell

/* The floor of this stack: a bare WebKitGTK window loading a static page.
 *
 *   floor PAGE_URI [--hotkey] [--software]
 *
 * With --hotkey it also keeps a hidden, realised second window with its own
 * web view (role "quick") that Ctrl+Shift+N maps and that hides when it or
 * the main window sees a focus change: the least a global hotkey → window
 * path can cost here. --software renders without GPU compositing, as the
 * program's document views do.
 */
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static GtkWidget *quick;
static KeyCode quick_key;
static gboolean software;

static GtkWidget *page_window(const char *role, int width, int height, const char *uri) {
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_role(GTK_WINDOW(window), role);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  GtkWidget *view = webkit_web_view_new();
  if (software)
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_widget_show(view);
  return window;
}

static GdkFilterReturn on_key(GdkXEvent *xevent, GdkEvent *event, gpointer data) {
  XEvent *ev = xevent;
  (void)event;
  (void)data;
  if (ev->type == KeyPress && ev->xkey.keycode == quick_key) {
    gtk_widget_show(quick);
    gtk_window_present_with_time(GTK_WINDOW(quick), gdk_x11_get_server_time(gtk_widget_get_window(quick)));
  }
  return GDK_FILTER_CONTINUE;
}

static gboolean on_focus_change(GtkWidget *w, GdkEvent *e, gpointer data) {
  (void)w;
  (void)e;
  (void)data;
  gtk_widget_hide(quick);
  return FALSE;
}

int main(int argc, char **argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  gboolean hotkey = FALSE;
  for (int i = 2; i < argc; i++) {
    hotkey |= strcmp(argv[i], "--hotkey") == 0;
    software |= strcmp(argv[i], "--software") == 0;
  }
  GtkWidget *main_window = page_window("main", 342, 480, argv[1]);
  g_signal_connect(main_window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show(main_window);
  if (hotkey) {
    quick = page_window("quick", 520, 104, argv[1]);
    g_signal_connect(quick, "focus-out-event", G_CALLBACK(on_focus_change), NULL);
    g_signal_connect(main_window, "focus-in-event", G_CALLBACK(on_focus_change), NULL);
    gtk_widget_realize(quick);
    Display *d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    quick_key = XKeysymToKeycode(d, XStringToKeysym("n"));
    XGrabKey(d, quick_key, ControlMask | ShiftMask, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    gdk_window_add_filter(gdk_get_default_root_window(), on_key, NULL);
  }
  gtk_main();
  return 0;
}

/*
 * Opens a URI with the desktop's default handler without blocking. A launch context from the
 * default display carries the current event time, the launch runs asynchronously, and a failed
 * launch is dropped without a report.
 */
#include "platform/linux/gio_uri_launcher.h"

#include <gtk/gtk.h>

namespace ts {

void GioUriLauncher::open(const std::string& uri) {
    GdkDisplay* display = gdk_display_get_default();
    GdkAppLaunchContext* context = display ? gdk_display_get_app_launch_context(display) : nullptr;
    // With no display the launch goes ahead with no context.
    if (context) gdk_app_launch_context_set_timestamp(context, gtk_get_current_event_time());
    // Asynchronous: a portal round trip must not hold up the UI thread.
    g_app_info_launch_default_for_uri_async(uri.c_str(), context ? G_APP_LAUNCH_CONTEXT(context) : nullptr, nullptr,
                                            +[](GObject*, GAsyncResult* result, gpointer) {
                                                GError* error = nullptr;
                                                if (!g_app_info_launch_default_for_uri_finish(result, &error))
                                                    g_error_free(error);  // nothing to open it with
                                            },
                                            nullptr);
    if (context) g_object_unref(context);
}

}  // namespace ts

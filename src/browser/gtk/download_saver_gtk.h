// Downloads from the web pages (the pane and the AI sites' windows): each one
// asks where to save with the desktop's file chooser (the portal's where one
// runs), starting in the user's Downloads folder with the name the site
// suggests. A cancelled choice saves nothing. The file appears under its
// final name only once it is complete (atomic_file.h). The outcome goes to
// the documents as "browser:download": {"name", "saved": true} or
// {"name", "saved": false, "reason"}; a download the user cancelled says
// nothing.
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "core/events.h"

namespace ts::browser {

class DownloadSaverGtk {
public:
    // The chooser shows over the window of the view the download came from;
    // `parent` gives the window for one whose view is not on screen (may be
    // null). UI thread.
    DownloadSaverGtk(EventSink& events, std::function<GtkWindow*()> parent)
        : events_(events), parent_(std::move(parent)) {}

    // Takes over every download of `context`. UI thread; the saver must
    // outlive the context.
    void attach(WebKitWebContext* context);

private:
    struct Saving;
    static void onStarted(WebKitWebContext*, WebKitDownload*, gpointer self);
    static gboolean onDecideDestination(WebKitDownload*, gchar* suggested, gpointer saving);
    static void onChosen(GtkNativeDialog*, gint response, gpointer saving);
    static void onFailed(WebKitDownload*, GError*, gpointer saving);
    static void onFinished(WebKitDownload*, gpointer saving);

    EventSink& events_;
    std::function<GtkWindow*()> parent_;
};

}  // namespace ts::browser

// The browser pane as a WebKit view laid over the main window's document in
// its GtkOverlay, at a rectangle of logical pixels. Its main frame shows only
// http and https pages, its frames only what pane_navigation.h allows (the
// rest is dropped silently); a page that fails to load is replaced by a
// Japanese page naming the cause; a page's request for a new window opens
// in the user's own browser. It tells every document:
//   "browser:url"      the address of each page load, at its start and end
//   "browser:pointer"  true when the pointer enters the pane, false when it leaves
//   "browser:focus"    true when the pane takes the keyboard focus, false when it loses it
//   "browser:tab"      "forward" or "backward": Tab went past the page's last
//                      control (Shift+Tab before its first); see pane_tab_edges.h
// (a hidden pane holds neither the pointer nor the focus).
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>

#include "browser/browser_pane.h"
#include "browser/gtk/ui_thread.h"
#include "core/events.h"
#include "platform/uri_launcher.h"

namespace ts::browser {

class BrowserPaneGtk : public BrowserPane {
public:
    // `mainOverlay` finds the main window's overlay (null when there is no
    // main window); it is called on the UI thread. `launcher` opens what
    // pages ask to open in a new window.
    BrowserPaneGtk(UiThread ui, EventSink& events, UriLauncher& launcher, std::function<GtkOverlay*()> mainOverlay)
        : ui_(std::move(ui)), events_(events), launcher_(launcher), mainOverlay_(std::move(mainOverlay)) {}

    bool exists() override { return view_.load() != nullptr; }
    bool hasMainWindow() override;
    void create(const std::string& url, const PaneRect& rect, const StillWanted& wanted) override;
    void setBounds(const PaneRect& rect) override;
    void showAt(const PaneRect& rect, const StillWanted& wanted) override;
    void hide() override;
    void navigate(const std::string& url) override;
    void runScript(const std::string& script) override;
    void reload() override;
    std::string currentUrl() override;
    void focusPage(bool first) override;
    void focusDocument() override;

    // The pane's web view, or null. UI thread.
    WebKitWebView* webView() const { return view_.load(); }

private:
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer);
    static gboolean onTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onFocus(GtkWidget*, GdkEventFocus*, gpointer self);
    static void onTabEdge(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
    static void onPageFocused(GObject*, GAsyncResult*, gpointer self);
    static gboolean onChildPosition(GtkOverlay*, GtkWidget*, GdkRectangle*, gpointer self);
    void place(WebKitWebView* view, const PaneRect& rect);
    // Has the page tell when Tab leaves it at either end. UI thread.
    void watchTabEdges(WebKitWebView* view);
    WebKitWebView* requireView() const;
    // Tells the documents when `held` changes. UI thread.
    void report(const char* event, bool& held, bool now);
    // Puts the error page for `address` in place of a failed load, unless a
    // newer load has begun meanwhile. UI thread.
    void showFailure(WebKitWebView* view, const std::string& html, const std::string& address);
    void loadUri(WebKitWebView* view, const std::string& url);

    UiThread ui_;
    EventSink& events_;
    UriLauncher& launcher_;
    std::function<GtkOverlay*()> mainOverlay_;
    std::atomic<WebKitWebView*> view_{nullptr};
    GdkRectangle placed_{0, 0, 1, 1};  // UI thread only
    bool pointerInside_ = false;
    bool focusInside_ = false;
    // The address the pane is on its way to: the last one asked for, started
    // or redirected to. A failure reported for another address belongs to a
    // load that a newer one replaced. UI thread only.
    std::string heading_;
};

}  // namespace ts::browser

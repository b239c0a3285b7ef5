// The browser pane as a WebKit view laid over the main window's document in
// its GtkOverlay, at a rectangle of logical pixels. It loads only http and
// https pages (every other navigation is dropped silently) and tells every
// document the address of each page load, at its start and its end, as the
// event "browser:url".
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>

#include "browser/browser_pane.h"
#include "browser/gtk/ui_thread.h"
#include "core/events.h"

namespace ts::browser {

class BrowserPaneGtk : public BrowserPane {
public:
    // `mainOverlay` finds the main window's overlay (null when there is no
    // main window); it is called on the UI thread.
    BrowserPaneGtk(UiThread ui, EventSink& events, std::function<GtkOverlay*()> mainOverlay)
        : ui_(std::move(ui)), events_(events), mainOverlay_(std::move(mainOverlay)) {}

    bool exists() override { return view_.load() != nullptr; }
    bool hasMainWindow() override;
    void create(const std::string& url, const PaneRect& rect) override;
    void setBounds(const PaneRect& rect) override;
    void show() override;
    void hide() override;
    void navigate(const std::string& url) override;
    void runScript(const std::string& script) override;
    void reload() override;
    std::string currentUrl() override;

    // The pane's web view, or null. UI thread.
    WebKitWebView* webView() const { return view_.load(); }

private:
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
    void place(WebKitWebView* view, const PaneRect& rect);
    WebKitWebView* requireView() const;

    UiThread ui_;
    EventSink& events_;
    std::function<GtkOverlay*()> mainOverlay_;
    std::atomic<WebKitWebView*> view_{nullptr};
};

}  // namespace ts::browser

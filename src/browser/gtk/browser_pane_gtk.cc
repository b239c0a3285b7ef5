#include "browser/gtk/browser_pane_gtk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "browser/gtk/web_page_context.h"
#include "browser/web_url.h"
#include "core/command_error.h"

namespace ts::browser {
namespace {

// Scripts the pane runs for the program live in a world of their own, so a
// page that replaces history.back cannot change what they do.
constexpr const char* kScriptWorld = "tessarindo-pane";

bool isWebScheme(const char* uri) {
    const char* scheme = uri ? g_uri_peek_scheme(uri) : nullptr;
    return scheme && (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
}

// The address in its standard text form.
std::string standardForm(const char* uri) {
    const UrlParse parsed = parseWebUrl(uri ? uri : "");
    if (auto* url = std::get_if<WebUrl>(&parsed)) return url->href();
    return uri ? uri : "";
}

}  // namespace

bool BrowserPaneGtk::hasMainWindow() {
    return ui_.run([this] { return mainOverlay_() != nullptr; });
}

void BrowserPaneGtk::place(WebKitWebView* view, const PaneRect& rect) {
    GtkWidget* widget = GTK_WIDGET(view);
    gtk_widget_set_halign(widget, GTK_ALIGN_START);
    gtk_widget_set_valign(widget, GTK_ALIGN_START);
    gtk_widget_set_margin_start(widget, static_cast<int>(std::lround(rect.x)));
    gtk_widget_set_margin_top(widget, static_cast<int>(std::lround(rect.y)));
    gtk_widget_set_size_request(widget, std::max(1, static_cast<int>(std::lround(rect.width))),
                                std::max(1, static_cast<int>(std::lround(rect.height))));
}

void BrowserPaneGtk::create(const std::string& url, const PaneRect& rect) {
    ui_.run([&] {
        if (view_.load()) throw CommandError("a view labelled \"browser\" already exists");
        GtkOverlay* overlay = mainOverlay_();
        if (!overlay) throw CommandError("the main window is gone");
        WebKitWebView* view = newWebPageView();
        g_signal_connect(view, "decide-policy", G_CALLBACK(&BrowserPaneGtk::onDecidePolicy), this);
        g_signal_connect(view, "load-changed", G_CALLBACK(&BrowserPaneGtk::onLoadChanged), this);
        place(view, rect);
        gtk_overlay_add_overlay(overlay, GTK_WIDGET(view));
        gtk_widget_show(GTK_WIDGET(view));
        view_.store(view);
        webkit_web_view_load_uri(view, url.c_str());
    });
}

WebKitWebView* BrowserPaneGtk::requireView() const {
    WebKitWebView* view = view_.load();
    if (!view) throw CommandError("the browser pane does not exist");
    return view;
}

void BrowserPaneGtk::setBounds(const PaneRect& rect) {
    ui_.run([&] { place(requireView(), rect); });
}

void BrowserPaneGtk::show() {
    ui_.run([&] { gtk_widget_show(GTK_WIDGET(requireView())); });
}

void BrowserPaneGtk::hide() {
    ui_.run([&] { gtk_widget_hide(GTK_WIDGET(requireView())); });
}

void BrowserPaneGtk::navigate(const std::string& url) {
    ui_.run([&] { webkit_web_view_load_uri(requireView(), url.c_str()); });
}

void BrowserPaneGtk::runScript(const std::string& script) {
    ui_.run([&] {
        webkit_web_view_evaluate_javascript(requireView(), script.c_str(), -1, kScriptWorld, nullptr, nullptr,
                                            nullptr, nullptr);
    });
}

void BrowserPaneGtk::reload() {
    ui_.run([&] { webkit_web_view_reload(requireView()); });
}

std::string BrowserPaneGtk::currentUrl() {
    return ui_.run([&] {
        const char* uri = webkit_web_view_get_uri(requireView());
        if (!uri || !*uri) throw CommandError("the browser pane has no page");
        return standardForm(uri);
    });
}

gboolean BrowserPaneGtk::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (isWebScheme(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);  // mailto:, file:, the program's own scheme, ...
    return TRUE;
}

void BrowserPaneGtk::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED) return;
    auto* self = static_cast<BrowserPaneGtk*>(data);
    try {
        self->events_.emit("browser:url", standardForm(webkit_web_view_get_uri(view)));
    } catch (const std::exception&) {
        // A lost notice changes nothing for the page.
    }
}

}  // namespace ts::browser

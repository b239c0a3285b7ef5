#include "browser/gtk/browser_pane_gtk.h"

#include <algorithm>
#include <cmath>

#include "browser/gtk/load_failure_gtk.h"
#include "browser/gtk/pane_tab_edges.h"
#include "browser/gtk/web_page_context.h"
#include "browser/new_window_request.h"
#include "browser/pane_navigation.h"
#include "browser/web_url.h"
#include "core/command_error.h"

namespace ts::browser {
namespace {

// Scripts the pane runs for the program live in a world of their own, so a
// page that replaces history.back cannot change what they do.
constexpr const char* kScriptWorld = kPaneScriptWorld;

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
    placed_ = {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
               std::max(1, static_cast<int>(std::lround(rect.width))),
               std::max(1, static_cast<int>(std::lround(rect.height)))};
    gtk_widget_queue_resize(GTK_WIDGET(view));
}

// The overlay would size the view by what the view asks for, which does not
// shrink when its rectangle does; the pane takes exactly its rectangle.
gboolean BrowserPaneGtk::onChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
    auto* self = static_cast<BrowserPaneGtk*>(data);
    if (widget != GTK_WIDGET(self->view_.load())) return FALSE;
    *allocation = self->placed_;
    return TRUE;
}

void BrowserPaneGtk::create(const std::string& url, const PaneRect& rect, const StillWanted& wanted) {
    ui_.run([&] {
        if (view_.load()) throw CommandError("a view labelled \"browser\" already exists");
        GtkOverlay* overlay = mainOverlay_();
        if (!overlay) throw CommandError("the main window is gone");
        WebKitWebView* view = newWebPageView();
        g_signal_connect(view, "decide-policy", G_CALLBACK(&BrowserPaneGtk::onDecidePolicy), this);
        g_signal_connect(view, "create", G_CALLBACK(&BrowserPaneGtk::onCreate), this);
        g_signal_connect(view, "load-changed", G_CALLBACK(&BrowserPaneGtk::onLoadChanged), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(&BrowserPaneGtk::onLoadFailed), this);
        g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(&BrowserPaneGtk::onTlsFailed), this);
        g_signal_connect(view, "enter-notify-event", G_CALLBACK(&BrowserPaneGtk::onCrossing), this);
        g_signal_connect(view, "leave-notify-event", G_CALLBACK(&BrowserPaneGtk::onCrossing), this);
        g_signal_connect(view, "focus-in-event", G_CALLBACK(&BrowserPaneGtk::onFocus), this);
        g_signal_connect(view, "focus-out-event", G_CALLBACK(&BrowserPaneGtk::onFocus), this);
        watchTabEdges(view);
        view_.store(view);
        place(view, rect);
        g_signal_connect(overlay, "get-child-position", G_CALLBACK(&BrowserPaneGtk::onChildPosition), this);
        gtk_overlay_add_overlay(overlay, GTK_WIDGET(view));
        // Made even when a hide overtook this show: the page is still wanted.
        gtk_widget_set_visible(GTK_WIDGET(view), wanted());
        loadUri(view, url);
    });
}

void BrowserPaneGtk::watchTabEdges(WebKitWebView* view) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    WebKitUserScript* watch =
        webkit_user_script_new_for_world(paneTabWatchScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, watch);
    webkit_user_script_unref(watch);
    webkit_user_content_manager_register_script_message_handler_in_world(content, kPaneTabHandler, kScriptWorld);
    g_signal_connect(content, (std::string("script-message-received::") + kPaneTabHandler).c_str(),
                     G_CALLBACK(&BrowserPaneGtk::onTabEdge), this);
}

void BrowserPaneGtk::onTabEdge(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    const std::string direction = text ? text : "";
    g_free(text);
    // Only the two words the watch script sends; the document puts the focus
    // on its control beside the pane and then asks for the focus back.
    if (direction != "forward" && direction != "backward") return;
    try {
        static_cast<BrowserPaneGtk*>(data)->events_.emit("browser:tab", direction);
    } catch (const std::exception&) {
        // A lost notice leaves the focus on the page, where Tab still works.
    }
}

void BrowserPaneGtk::focusPage(bool first) {
    ui_.run([&] {
        WebKitWebView* view = requireView();
        if (!gtk_widget_get_visible(GTK_WIDGET(view))) throw CommandError("the browser pane is hidden");
        // The control first, the keyboard focus after: the page then reports
        // that control as focused, and nothing before it.
        webkit_web_view_evaluate_javascript(view, paneFocusScript(first).c_str(), -1, kScriptWorld, nullptr, nullptr,
                                            &BrowserPaneGtk::onPageFocused, this);
    });
}

void BrowserPaneGtk::onPageFocused(GObject*, GAsyncResult*, gpointer data) {
    // Whatever the script found (a page without controls keeps the focus on
    // itself), the keyboard goes to the page that was asked for.
    auto* self = static_cast<BrowserPaneGtk*>(data);
    WebKitWebView* view = self->view_.load();
    if (view && gtk_widget_get_visible(GTK_WIDGET(view))) gtk_widget_grab_focus(GTK_WIDGET(view));
}

void BrowserPaneGtk::focusDocument() {
    ui_.run([&] {
        WebKitWebView* view = requireView();
        GtkOverlay* overlay = mainOverlay_();
        if (!overlay || !gtk_widget_is_focus(GTK_WIDGET(view))) return;
        if (GtkWidget* document = gtk_bin_get_child(GTK_BIN(overlay))) gtk_widget_grab_focus(document);
    });
}

void BrowserPaneGtk::loadUri(WebKitWebView* view, const std::string& url) {
    heading_ = standardForm(url.c_str());
    webkit_web_view_load_uri(view, url.c_str());
}

void BrowserPaneGtk::showFailure(WebKitWebView* view, const std::string& html, const std::string& address) {
    // The engine may report a failure after the next load has started; its
    // error page would cancel that load and undo the user's newer wish.
    // (A fragment never reaches the network, so it is no part of the match.)
    const auto page = [](const std::string& a) { return a.substr(0, a.find('#')); };
    if (page(address) != page(heading_)) return;
    webkit_web_view_load_alternate_html(view, html.c_str(), address.c_str(), nullptr);
}

WebKitWebView* BrowserPaneGtk::requireView() const {
    WebKitWebView* view = view_.load();
    if (!view) throw CommandError("the browser pane does not exist");
    return view;
}

void BrowserPaneGtk::setBounds(const PaneRect& rect) {
    ui_.run([&] { place(requireView(), rect); });
}

void BrowserPaneGtk::showAt(const PaneRect& rect, const StillWanted& wanted) {
    ui_.run([&] {
        WebKitWebView* view = requireView();
        if (!wanted()) return;
        place(view, rect);
        gtk_widget_show(GTK_WIDGET(view));
    });
}

void BrowserPaneGtk::hide() {
    ui_.run([&] {
        gtk_widget_hide(GTK_WIDGET(requireView()));
        // A hidden view sends no leave or focus-out of its own.
        report("browser:pointer", pointerInside_, false);
        report("browser:focus", focusInside_, false);
    });
}

void BrowserPaneGtk::report(const char* event, bool& held, bool now) {
    if (held == now) return;
    held = now;
    try {
        events_.emit(event, now);
    } catch (const std::exception&) {
        // A lost notice only delays an automatic collapse.
    }
}

void BrowserPaneGtk::navigate(const std::string& url) {
    ui_.run([&] { loadUri(requireView(), url); });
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
    // A new window goes on to "create", which decides where it opens.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
    bool allowed = true;
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Navigations are asked about before the engine says which frame they
        // are for; the main frame's answer is where that is known.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (webkit_response_policy_decision_is_main_frame_main_resource(response))
            allowed = mainFrameMayShow(webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response)));
    } else {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        allowed = frameMayLoad(uri ? uri : "");
    }
    if (allowed) return FALSE;
    webkit_policy_decision_ignore(decision);  // mailto:, file:, the program's own scheme, ...
    return TRUE;
}

GtkWidget* BrowserPaneGtk::onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    openNewWindowRequest(static_cast<BrowserPaneGtk*>(data)->launcher_, uri ? uri : "");
    return nullptr;  // never a second pane
}

gboolean BrowserPaneGtk::onLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error,
                                      gpointer data) {
    const std::optional<LoadFailure> failure = loadFailureOf(error);
    const std::string address = standardForm(uri);
    // Never the engine's own page; a stopped load or a download shows nothing.
    if (!failure || !mainFrameMayShow(address)) return TRUE;
    static_cast<BrowserPaneGtk*>(data)->showFailure(view, loadFailurePage(*failure, address), address);
    return TRUE;
}

gboolean BrowserPaneGtk::onTlsFailed(WebKitWebView* view, gchar* uri, GTlsCertificate*, GTlsCertificateFlags,
                                     gpointer data) {
    const std::string address = standardForm(uri);
    static_cast<BrowserPaneGtk*>(data)->showFailure(view, loadFailurePage(LoadFailure::Untrusted, address), address);
    return TRUE;
}

gboolean BrowserPaneGtk::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    if (event->detail != GDK_NOTIFY_INFERIOR) {
        auto* self = static_cast<BrowserPaneGtk*>(data);
        self->report("browser:pointer", self->pointerInside_, event->type == GDK_ENTER_NOTIFY);
    }
    return FALSE;  // the page gets its own mouse-over and mouse-out
}

gboolean BrowserPaneGtk::onFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
    auto* self = static_cast<BrowserPaneGtk*>(data);
    self->report("browser:focus", self->focusInside_, event->in != 0);
    return FALSE;
}

void BrowserPaneGtk::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<BrowserPaneGtk*>(data);
    // A page's own navigations and redirects set the heading too.
    if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED)
        self->heading_ = standardForm(webkit_web_view_get_uri(view));
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED) return;
    try {
        self->events_.emit("browser:url", standardForm(webkit_web_view_get_uri(view)));
    } catch (const std::exception&) {
        // A lost notice changes nothing for the page.
    }
}

}  // namespace ts::browser

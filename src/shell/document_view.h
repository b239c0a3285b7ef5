// A web view showing the program's own document with the bridge installed:
// the page bridge (window.__tessarindo) and the message channel, in the top
// frame only, and only for pages of the program's own origin. Calls arrive
// through `Dispatch`; events go out through `deliver`.
//
// The view refuses every other page: navigations away from the document and
// new windows are ignored, calls from any other origin are answered with a
// refusal, and desktop notifications are granted to the document alone.
// Those notifications go to the desktop through the program's own notifier,
// not the engine's, which asks the desktop's service for its capabilities
// with a time-out of a few milliseconds and, missing it once, shows none
// until the program restarts.
//
// Threading: UI thread only.
#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <set>
#include <string>

#include "core/command_registry.h"
#include "core/json.h"
#include "platform/desktop_notifier.h"

namespace ts::shell {

class DocumentView;

// Answers one call, exactly once, on the UI thread.
using Responder = std::function<void(const Outcome&)>;
using Dispatch = std::function<void(DocumentView& from, const std::string& cmd, const Json& args, Responder)>;

class DocumentView {
public:
    // `related`, when given, shares its web process with the new view and
    // decides whether it is an automation view. Otherwise `automated` builds
    // it as a view a WebDriver session may drive (the context must allow
    // automation).
    DocumentView(WebKitWebContext* context, DocumentView* related, std::string label, Dispatch dispatch,
                 DesktopNotifier& notifier, bool automated = false);
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    GtkWidget* widget() const { return GTK_WIDGET(view_); }
    WebKitWebView* webView() const { return view_; }
    const std::string& label() const { return label_; }

    // Loads the program's own document; `finished`, when given, runs once
    // that load has finished (or failed).
    void load(std::function<void()> finished = {});

    // Hands one event to the document's listeners (a hidden view included).
    // `message` is the JSON text {"event": name, "payload": value}.
    void deliver(const std::string& message);

    // The event names the document has listeners for; forgotten when a new
    // page loads.
    void listen(const std::string& event) { listening_.insert(event); }
    void unlisten(const std::string& event) { listening_.erase(event); }
    bool listensTo(const std::string& event) const { return listening_.count(event) > 0; }

private:
    static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                              gpointer self);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
    static gboolean onPermission(WebKitWebView*, WebKitPermissionRequest*, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
    static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer);
    static gboolean onShowNotification(WebKitWebView*, WebKitNotification*, gpointer self);

    bool showsOwnDocument() const;

    std::string label_;
    Dispatch dispatch_;
    DesktopNotifier& notifier_;
    WebKitWebView* view_ = nullptr;
    std::set<std::string> listening_;
    std::function<void()> finished_;
};

}  // namespace ts::shell

#include "shell/document_view.h"

#include "browser/gtk/quiet_container.h"
#include "shell/document_origin.h"
#include "shell/preload_scripts.h"

namespace ts::shell {
namespace {

// Holds a pending reply and its script context until the call is answered.
class PendingReply {
public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, Json id)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))),
          id_(std::move(id)) {}
    ~PendingReply() {
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void answer(const Outcome& outcome) {
        Json message{{"id", id_}, {"ok", outcome.ok}};
        if (outcome.ok)
            message["value"] = outcome.value;
        else
            message["message"] = outcome.message;
        const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
        JSCValue* value = jsc_value_new_string(context_, text.c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
    Json id_;
};

WebKitSettings* documentSettings() {
    WebKitSettings* settings = webkit_settings_new();
    // The document writes the clipboard after awaiting the back end, which
    // ends the user gesture; it is the program's own page, so allow it.
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // A small panel paints fast enough in software; GPU compositing would
    // cost about a fifth more memory and a slower first paint.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_webgl(settings, FALSE);
    webkit_settings_set_enable_site_specific_quirks(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
#ifdef TESSARINDO_DEV_SERVER
    webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
    return settings;
}

}  // namespace

DocumentView::DocumentView(WebKitWebContext* context, DocumentView* related, std::string label, Dispatch dispatch,
                           DesktopNotifier& notifier, bool automated)
    : label_(std::move(label)), dispatch_(std::move(dispatch)), notifier_(notifier) {
    const std::string& origin = documentOrigin().origin;
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* page =
        webkit_user_script_new(pageBridgeScript(label_, origin).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    WebKitUserScript* channel = webkit_user_script_new_for_world(
        channelScript(origin).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kChannelWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, channel);
    webkit_user_content_manager_add_script(content, page);
    webkit_user_script_unref(page);
    webkit_user_script_unref(channel);
    // Only scripts of the isolated world see this handler; the channel
    // script runs there in the top frame of the own document alone.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kChannelName, kChannelWorld);
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + kChannelName).c_str(),
                     G_CALLBACK(&DocumentView::onMessage), this);

    WebKitSettings* settings = documentSettings();
    // A related view takes its context and its automation state from the
    // view it is related to.
    view_ = WEBKIT_WEB_VIEW(
        related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related->view_, "settings", settings,
                               "user-content-manager", content, nullptr)
                : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                               "user-content-manager", content, "is-controlled-by-automation",
                               static_cast<gboolean>(automated), nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    browser::quietContainer(view_);

    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&DocumentView::onDecidePolicy), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(&DocumentView::onPermission), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&DocumentView::onLoadChanged), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&DocumentView::onProcessTerminated), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(&DocumentView::onContextMenu), this);
    g_signal_connect(view_, "show-notification", G_CALLBACK(&DocumentView::onShowNotification), this);
}

void DocumentView::load(std::function<void()> finished) {
    finished_ = std::move(finished);
    webkit_web_view_load_uri(view_, documentOrigin().startUrl.c_str());
}

void DocumentView::deliver(const std::string& message) {
    webkit_web_view_evaluate_javascript(view_, deliveryCall(message).c_str(), -1, kChannelWorld, nullptr, nullptr,
                                        nullptr, nullptr);
}

bool DocumentView::showsOwnDocument() const {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri && documentOrigin().owns(uri);
}

gboolean DocumentView::onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                 gpointer data) {
    auto* self = static_cast<DocumentView*>(data);
    if (!self->showsOwnDocument()) {
        webkit_script_message_reply_return_error_message(reply, "refused: not the program's own document");
        return TRUE;
    }
    Json request;
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        request = Json::parse(text, nullptr, false);
        g_free(text);
    }
    if (!request.is_object() || !request.contains("id") || !request.contains("cmd") || !request["cmd"].is_string()) {
        webkit_script_message_reply_return_error_message(reply, "malformed call");
        return TRUE;
    }
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), request["id"]);
    const Json args = request.contains("args") ? request["args"] : Json::object();
    self->dispatch_(*self, request["cmd"].get<std::string>(), args,
                    [pending](const Outcome& outcome) { pending->answer(outcome); });
    return TRUE;
}

gboolean DocumentView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                      gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The window shows the document and nothing else: a dropped file or a
    // followed link must not replace it.
    if (uri && documentOrigin().owns(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean DocumentView::onPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    auto* self = static_cast<DocumentView*>(data);
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && self->showsOwnDocument())
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

void DocumentView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<DocumentView*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) self->listening_.clear();
    if (event == WEBKIT_LOAD_FINISHED)
        if (auto finished = std::exchange(self->finished_, nullptr)) finished();
}

void DocumentView::onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    // A crashed page would leave an empty window for the rest of the run.
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) static_cast<DocumentView*>(data)->load();
}

gboolean DocumentView::onShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer data) {
    auto* self = static_cast<DocumentView*>(data);
    if (self->showsOwnDocument()) {
        const char* title = webkit_notification_get_title(notification);
        const char* body = webkit_notification_get_body(notification);
        self->notifier_.show(title ? title : "", body ? body : "");
    }
    return TRUE;  // never the engine's own
}

gboolean DocumentView::onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult*,
                                     gpointer) {
    // A menu asked for from the keyboard (Shift+F10, the Menu key) is the
    // document's own or none: the engine's would open in English at the
    // pointer, wherever that is, cut off at the window's edge.
    if (!event || event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) return TRUE;
    // Keep the editing items (cut, copy, paste, spelling); drop page navigation.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* it = items; it; it = it->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(it->data);
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
            webkit_context_menu_remove(menu, item);
            break;
        default:
            break;
        }
    }
    g_list_free(items);
    return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace ts::shell

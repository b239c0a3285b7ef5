/*
 * Binds the program's global shortcuts through the desktop portal's GlobalShortcuts interface.
 * Every change to the registered entries schedules bind on an idle callback. bind closes the old
 * session and calls CreateSession; when that Request answers with a session handle, bindShortcuts
 * sends every entry, and the state moves from Binding to Bound or Failed. Each bind raises
 * generation, and every asynchronous answer carries the generation it was made for, so answers to
 * an older bind are ignored. The Activated signal, subscribed for the object's whole life, runs
 * the callback of the entry with the matching id in the current session.
 */
#include "platform/linux/portal_global_hotkeys.h"

#include <utility>
#include <vector>

#include "platform/linux/portal_trigger.h"

namespace ts {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcutsIface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequestIface = "org.freedesktop.portal.Request";
constexpr const char* kSessionIface = "org.freedesktop.portal.Session";

// One registered shortcut; id and description are what the portal sees, filled from the purpose or
// from the shortcut's text.
struct Entry {
    Shortcut shortcut;
    std::string id;
    std::string description;
    std::function<void()> onPress;
};

// Where the portal will answer a request made with `token`: its path is
// built from our unique bus name, so we can listen before we ask.
std::string requestPath(GDBusConnection* bus, const std::string& token) {
    // Example: the unique name :1.42 becomes 1_42, so token T is answered on
    // /org/freedesktop/portal/desktop/request/1_42/T.
    std::string sender = g_dbus_connection_get_unique_name(bus);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// Takes ownership of error and frees it; a null error gives a generic text.
std::string errorText(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

// State shared by every bind step; bus and cancellable are owned references that the destructor
// releases.
struct PortalGlobalHotkeys::Impl {
    GDBusConnection* bus = nullptr;
    GCancellable* cancellable = nullptr;
    std::function<void(const std::string&)> useToken;
    std::function<void(State, const std::string&)> stateChanged;
    std::vector<Entry> entries;
    State state = State::Binding;
    std::string session;  // the bound (or binding) session, if any
    std::string boundSet;  // what that session binds, as signature()
    // Raised by each bind; an answer tagged with an older value is stale.
    unsigned generation = 0;
    unsigned tokenCounter = 0;
    // Id of the pending idle source, 0 when none, so that at most one bind is queued.
    guint bindIdle = 0;
    guint activatedSubscription = 0;
    guint responseSubscription = 0;
    std::string responsePath;
    std::function<void(guint32, GVariant*)> onResponse;

    // Tokens are _1, _2 and so on after the prefix, so each request path is unique on this
    // connection.
    std::string nextToken() { return "tessarindo_" + std::to_string(++tokenCounter); }

    void setState(State next, const std::string& reason = {}) {
        // The same state with no reason is not reported again; a change that carries a reason is
        // always reported.
        if (next == state && reason.empty()) return;
        state = next;
        if (stateChanged) stateChanged(next, reason);
    }

    // Several register or unregister calls in one main-loop turn share a single bind.
    void scheduleBind() {
        if (bindIdle) return;
        bindIdle = g_idle_add(
            +[](gpointer self) -> gboolean {
                auto* impl = static_cast<Impl*>(self);
                // Cleared before bind runs, so a change made during bind can queue another.
                impl->bindIdle = 0;
                impl->bind();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    // Close is sent with no callback; an empty handle means there is no session to close.
    void closeSession(const std::string& handle) {
        if (handle.empty()) return;
        g_dbus_connection_call(bus, kPortal, handle.c_str(), kSessionIface, "Close", nullptr, nullptr,
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    }

    // Listens for the answer to the request with `token`, replacing any
    // earlier listener: only the newest request matters.
    void awaitResponse(const std::string& token, std::function<void(guint32, GVariant*)> handler) {
        stopAwaiting();
        responsePath = requestPath(bus, token);
        onResponse = std::move(handler);
        // Matches only the Response signal on this request's own path.
        responseSubscription = g_dbus_connection_signal_subscribe(
            bus, kPortal, kRequestIface, "Response", responsePath.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                gpointer self) {
                auto* impl = static_cast<Impl*>(self);
                guint32 code = 2;
                GVariant* results = nullptr;
                g_variant_get(params, "(u@a{sv})", &code, &results);
                // The handler is moved out and the subscription dropped before it runs, so a
                // handler that starts the next request can install a new listener without
                // destroying itself.
                auto handler = std::move(impl->onResponse);
                impl->stopAwaiting();
                if (handler) handler(code, results);
                g_variant_unref(results);
            },
            this, nullptr);
    }

    void stopAwaiting() {
        if (responseSubscription) g_dbus_connection_signal_unsubscribe(bus, responseSubscription);
        responseSubscription = 0;
        onResponse = nullptr;
    }

    // A method call whose reply is a request handle; a failed call fails
    // the binding of this generation.
    void callRequest(const char* method, GVariant* params, unsigned gen) {
        // Carries the generation to the callback so it can tell whether its bind is still current;
        // the callback deletes it in every case.
        struct Call {
            Impl* impl;
            unsigned gen;
        };
        g_dbus_connection_call(
            bus, kPortal, kPortalPath, kShortcutsIface, method, params, G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, -1, cancellable,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                auto* call = static_cast<Call*>(data);
                GError* error = nullptr;
                GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                if (reply) {
                    g_variant_unref(reply);
                } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                    g_error_free(error);
                } else if (call->gen == call->impl->generation) {
                    call->impl->stopAwaiting();
                    call->impl->setState(State::Failed, errorText(error));
                } else {
                    g_error_free(error);
                }
                delete call;
            },
            new Call{this, gen});
    }

    // Serialises each entry's id, description and portal trigger in entry order, so the same set
    // in the same order gives the same text.
    std::string signature() const {
        std::string text;
        for (const Entry& entry : entries)
            text += entry.id + '\n' + entry.description + '\n' + portalTrigger(entry.shortcut) + '\n';
        return text;
    }

    // Binds the current set in a fresh session; the previous one is closed.
    // A set that comes back to what is bound already (a refused quick key
    // puts the old one back) is left as it is.
    void bind() {
        std::string wanted = signature();
        // An unchanged set makes no new session, unless the last attempt failed, in which case it
        // is tried again.
        if (wanted == boundSet && state != State::Failed) return;
        boundSet = std::move(wanted);
        const unsigned gen = ++generation;
        // The handle is cleared before the new session is asked for, so Activated signals from the
        // old session no longer match.
        closeSession(std::exchange(session, {}));
        setState(State::Binding);

        const std::string token = nextToken();
        awaitResponse(token, [this, gen](guint32 code, GVariant* results) {
            // A newer bind has started; this answer is stale.
            if (gen != generation) return;
            // Portals answer the handle as a string; an object path is taken too.
            std::string handle;
            // Only a successful response is searched for session_handle.
            if (GVariant* value = code == 0 ? g_variant_lookup_value(results, "session_handle", nullptr) : nullptr) {
                if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ||
                    g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH))
                    handle = g_variant_get_string(value, nullptr);
                g_variant_unref(value);
            }
            // A refused request, or a handle that is not a valid object path, fails the bind.
            if (code != 0 || !g_variant_is_object_path(handle.c_str())) {
                setState(State::Failed, "the desktop refused a shortcut session (response " +
                                            std::to_string(code) + ")");
                return;
            }
            session = handle;
            // The second step binds the entries into this session under the same generation.
            bindShortcuts(gen);
        });
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        // handle_token names the Request object, session_handle_token the session.
        g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(nextToken().c_str()));
        callRequest("CreateSession", g_variant_new("(a{sv})", &options), gen);
    }

    void bindShortcuts(unsigned gen) {
        const std::string token = nextToken();
        awaitResponse(token, [this, gen](guint32 code, GVariant*) {
            if (gen != generation) return;
            // Response 0 is success and 1 the user's refusal; any other code is a failure on the
            // desktop's side.
            if (code == 0)
                setState(State::Bound);
            else
                setState(State::Failed, code == 1 ? "the user declined the shortcuts"
                                                  : "the desktop could not bind the shortcuts");
        });
        GVariantBuilder shortcuts;
        g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
        for (const Entry& entry : entries) {
            GVariantBuilder props;
            g_variant_builder_init(&props, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&props, "{sv}", "description", g_variant_new_string(entry.description.c_str()));
            g_variant_builder_add(&props, "{sv}", "preferred_trigger",
                                  g_variant_new_string(portalTrigger(entry.shortcut).c_str()));
            g_variant_builder_add(&shortcuts, "(sa{sv})", entry.id.c_str(), &props);
        }
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        // The empty string is the parent window: none is given.
        callRequest("BindShortcuts",
                    g_variant_new("(oa(sa{sv})sa{sv})", session.c_str(), &shortcuts, "", &options), gen);
    }

    void activated(const std::string& sessionHandle, const std::string& id, GVariant* options) {
        // Activations from any other session, or from a closed one, are ignored.
        if (session.empty() || sessionHandle != session) return;
        for (const Entry& entry : entries) {
            if (entry.id != id) continue;
            const gchar* token = nullptr;
            g_variant_lookup(options, "activation_token", "&s", &token);
            auto onPress = entry.onPress;  // the callback may change `entries`
            // useToken gets the activation token, or empty, before the callback; it is reset to
            // empty afterwards only when the token was non-empty.
            if (useToken) useToken(token ? token : "");
            if (onPress) onPress();
            if (useToken && token && *token) useToken({});
            return;
        }
    }
};

// Register's result is ignored, so a portal without the Registry call still passes; the answer
// rests only on whether the GlobalShortcuts version property can be read within timeoutMs.
bool PortalGlobalHotkeys::offeredOn(GDBusConnection* bus, const std::string& appId, int timeoutMs) {
    if (!bus) return false;
    GVariant* registered = g_dbus_connection_call_sync(
        bus, kPortal, kPortalPath, "org.freedesktop.host.portal.Registry", "Register",
        g_variant_new("(sa{sv})", appId.c_str(), nullptr), nullptr, G_DBUS_CALL_FLAGS_NONE, timeoutMs,
        nullptr, nullptr);
    if (registered) g_variant_unref(registered);

    GVariant* version = g_dbus_connection_call_sync(
        bus, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kShortcutsIface, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        timeoutMs, nullptr, nullptr);
    if (!version) return false;
    g_variant_unref(version);
    return true;
}

PortalGlobalHotkeys::PortalGlobalHotkeys(GDBusConnection* bus, std::function<void(const std::string&)> useToken)
    : impl_(std::make_unique<Impl>()) {
    // Takes its own reference to bus, dropped in the destructor.
    impl_->bus = G_DBUS_CONNECTION(g_object_ref(bus));
    impl_->cancellable = g_cancellable_new();
    impl_->useToken = std::move(useToken);
    impl_->activatedSubscription = g_dbus_connection_signal_subscribe(
        bus, kPortal, kShortcutsIface, "Activated", kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
            gpointer self) {
            // Signals of any other shape are ignored.
            if (!g_variant_is_of_type(params, G_VARIANT_TYPE("(osta{sv})"))) return;
            const gchar* session = nullptr;
            const gchar* id = nullptr;
            guint64 timestamp = 0;
            GVariant* options = nullptr;
            g_variant_get(params, "(&o&st@a{sv})", &session, &id, &timestamp, &options);
            // session and id are borrowed from params and stay valid only during this call.
            static_cast<Impl*>(self)->activated(session, id, options);
            g_variant_unref(options);
        },
        impl_.get(), nullptr);
}

// Cancels outstanding calls first, so their callbacks return without touching impl, then removes a
// pending bind, drops both subscriptions and closes the session.
PortalGlobalHotkeys::~PortalGlobalHotkeys() {
    g_cancellable_cancel(impl_->cancellable);
    if (impl_->bindIdle) g_source_remove(impl_->bindIdle);
    impl_->stopAwaiting();
    g_dbus_connection_signal_unsubscribe(impl_->bus, impl_->activatedSubscription);
    impl_->closeSession(impl_->session);
    g_object_unref(impl_->cancellable);
    g_object_unref(impl_->bus);
}

void PortalGlobalHotkeys::registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                                           const ShortcutPurpose& purpose) {
    const std::string text = shortcutText(shortcut);
    for (const Entry& entry : impl_->entries)
        if (entry.shortcut == shortcut) throw HotkeyError(text + " is already registered by this program");
    // An empty purpose id or description falls back to the shortcut's text; with a default purpose
    // both become that text.
    const std::string id = purpose.id.empty() ? text : purpose.id;
    const std::string description = purpose.description.empty() ? text : purpose.description;
    impl_->entries.push_back({shortcut, id, description, std::move(onPress)});
    impl_->scheduleBind();
}

void PortalGlobalHotkeys::unregisterShortcut(const Shortcut& shortcut) {
    // Only the first matching entry is removed; an unknown shortcut changes nothing and schedules
    // no bind.
    for (auto it = impl_->entries.begin(); it != impl_->entries.end(); ++it) {
        if (it->shortcut == shortcut) {
            impl_->entries.erase(it);
            impl_->scheduleBind();
            return;
        }
    }
}

PortalGlobalHotkeys::State PortalGlobalHotkeys::state() const { return impl_->state; }

void PortalGlobalHotkeys::onStateChanged(std::function<void(State, const std::string&)> handler) {
    // Replaces any earlier handler; it is not called for the current state.
    impl_->stateChanged = std::move(handler);
}

}  // namespace ts

/*
 * Sends desktop notifications to the freedesktop.org notification service on the session bus. The
 * first show opens the bus and asks GetCapabilities asynchronously; until the answer arrives every
 * notification queues in waiting_. onCapabilities records in markup_ whether the body is read as
 * markup and sends the queued ones in order through send, and later calls go straight to send.
 * cancel_ is shared by all calls, so destroying the notifier cancels the outstanding ones.
 */
#include "platform/linux/fdo_notifier.h"

#include <iostream>
#include <memory>
#include <string_view>

#include "platform/app_icon.h"

namespace ts {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// A null error means the session bus could not be reached.
void report(const char* what, GError* error) {
    std::cerr << g_get_prgname() << ": " << what << ": " << (error ? error->message : "no session bus") << std::endl;
}

void onNotified(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) {
        g_variant_unref(reply);
    } else {
        // cancel_ is cancelled only by the destructor, so a cancelled call is not reported.
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) report("desktop notification not shown", error);
        g_error_free(error);
    }
}

}  // namespace

FdoNotifier::~FdoNotifier() {
    g_cancellable_cancel(cancel_);
    g_object_unref(cancel_);
    if (bus_) g_object_unref(bus_);
}

void FdoNotifier::show(const std::string& title, const std::string& body) {
    // markup_ is set only by a successful answer; after a failed one it stays empty and the next
    // show asks again.
    if (markup_.has_value()) {
        send(title, body);
        return;
    }
    waiting_.emplace_back(title, body);
    // A question is already out; this notification waits with the others for its answer.
    if (asking_) return;
    if (!bus_) {
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus_) {
            report("desktop notification not shown", error);
            if (error) g_error_free(error);
            // Without a bus nothing can be sent, so the queue is dropped; bus_ stays null and the
            // next show tries again.
            waiting_.clear();
            return;
        }
    }
    asking_ = true;
    // The bus's default time-out (25 s): the service may be starting.
    g_dbus_connection_call(bus_, kService, kPath, kInterface, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, cancel_, &FdoNotifier::onCapabilities, this);
}

void FdoNotifier::onCapabilities(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(error);
        return;  // the notifier is gone
    }
    // self is touched only after the cancelled check, because a cancelled answer can arrive after
    // the notifier is destroyed.
    auto* self = static_cast<FdoNotifier*>(data);
    self->asking_ = false;
    bool markup = false;
    if (reply) {
        GVariantIter* names = nullptr;
        const char* name = nullptr;
        g_variant_get(reply, "(as)", &names);
        // Markup counts as read only when the list holds body-markup.
        while (g_variant_iter_loop(names, "&s", &name))
            if (std::string_view(name) == "body-markup") markup = true;
        g_variant_iter_free(names);
        g_variant_unref(reply);
        self->markup_ = markup;
    } else {
        // No answer: send as plain text anyway, and ask again next time.
        g_error_free(error);
    }
    // Moved out and cleared, so waiting_ is left empty no matter what a moved-from vector holds.
    auto waiting = std::move(self->waiting_);
    self->waiting_.clear();
    for (const auto& [title, body] : waiting) self->send(title, body);
}

void FdoNotifier::send(const std::string& title, const std::string& body) {
    // A service that reads markup would take "<" or "&" in a task's title as
    // markup; the text is shown as written.
    std::unique_ptr<char, decltype(&g_free)> escaped(
        markup_.value_or(false) ? g_markup_escape_text(body.c_str(), -1) : g_strdup(body.c_str()), &g_free);
    // Empty when no icon file is found; the service then gets an empty icon name.
    const std::string icon = appIconPath().string();
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // The names the program gave itself at start: its launcher entry is named after it.
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(g_get_prgname()));
    // Notify arguments in order: application name, replaces-id 0 for a new notification, icon,
    // summary, body, no actions, hints, and -1 for the service's default expiry.
    g_dbus_connection_call(bus_, kService, kPath, kInterface, "Notify",
                           g_variant_new("(susssasa{sv}i)", g_get_application_name(), 0u, icon.c_str(), title.c_str(),
                                         escaped.get(), nullptr, &hints, -1),
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancel_, &onNotified, nullptr);
}

}  // namespace ts

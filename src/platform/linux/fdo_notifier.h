// Desktop notifications through the freedesktop.org notification service on
// the session bus (org.freedesktop.Notifications), the one every Linux
// desktop offers.
//
// The service's capabilities are asked once, without a short time-out: a
// desktop busy for a moment still gets every notification. Until they are
// known, notifications wait in order.
#pragma once
#include <gio/gio.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_notifier.h"

namespace ts {

class FdoNotifier : public DesktopNotifier {
public:
    FdoNotifier() = default;
    FdoNotifier(const FdoNotifier&) = delete;
    FdoNotifier& operator=(const FdoNotifier&) = delete;
    ~FdoNotifier() override;

    void show(const std::string& title, const std::string& body) override;

private:
    static void onCapabilities(GObject* source, GAsyncResult* result, gpointer self);
    void send(const std::string& title, const std::string& body);

    GDBusConnection* bus_ = nullptr;
    GCancellable* cancel_ = g_cancellable_new();
    bool asking_ = false;
    std::optional<bool> markup_;  // whether the service reads the body as markup
    std::vector<std::pair<std::string, std::string>> waiting_;
};

}  // namespace ts

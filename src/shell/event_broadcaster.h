// Sends events to every program document, hidden or not. Events emitted on
// the UI thread go out at once; from any other thread they are queued to the
// UI thread in order.
#pragma once
#include "core/events.h"
#include "shell/main_thread_queue.h"
#include "shell/window_set.h"

namespace ts::shell {

class EventBroadcaster : public EventSink {
public:
    EventBroadcaster(const WindowSet& windows, MainThreadQueue& queue) : windows_(windows), queue_(queue) {}

    void emit(const std::string& name, const Json& payload) override;

    // The message a document receives for one event.
    static std::string message(const std::string& name, const Json& payload);

private:
    void deliver(const std::string& message) const;

    const WindowSet& windows_;
    MainThreadQueue& queue_;
};

}  // namespace ts::shell

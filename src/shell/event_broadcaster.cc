#include "shell/event_broadcaster.h"

namespace ts::shell {

std::string EventBroadcaster::message(const std::string& name, const Json& payload) {
    // A payload carrying broken UTF-8 (a cut-off chunk of tool output, say)
    // is still delivered, with the broken bytes replaced.
    return Json{{"event", name}, {"payload", payload}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void EventBroadcaster::emit(const std::string& name, const Json& payload) {
    std::string text = message(name, payload);
    if (queue_.onMainThread())
        deliver(text);
    else
        queue_.post([this, text = std::move(text)] { deliver(text); });
}

void EventBroadcaster::deliver(const std::string& message) const {
    for (const auto& window : windows_.all()) window->view().deliver(message);
}

}  // namespace ts::shell

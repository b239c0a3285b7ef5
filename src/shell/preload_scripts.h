// The scripts a document view starts every page with (bridge_page.js and
// bridge_channel.js, compiled in), filled in with the window's label and the
// document's origin.
#pragma once
#include <string>

namespace ts::shell {

// The isolated script world that holds the message channel, and the
// channel's name there.
inline constexpr const char* kChannelWorld = "tessarindo-bridge";
inline constexpr const char* kChannelName = "tessarindo";

// Runs in the page's world: window.__tessarindo and the drag regions.
std::string pageBridgeScript(const std::string& label, const std::string& origin);

// Runs in kChannelWorld: forwards calls to the channel, delivers events.
std::string channelScript(const std::string& origin);

// The call that delivers one event message (JSON text) in kChannelWorld.
std::string deliveryCall(const std::string& message);

}  // namespace ts::shell

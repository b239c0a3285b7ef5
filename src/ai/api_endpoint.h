// Where ai_send posts: the Messages endpoint under the configured base
// address. The key travels in a header, so plain HTTP is accepted only to
// this machine's own loopback addresses (tests and local proxies).
#pragma once
#include <stdexcept>
#include <string>

namespace ts::ai {

// The build setting: the vendor's public API host over HTTPS.
const char* defaultApiBaseUrl();

struct Endpoint {
    std::string url;        // base + "/v1/messages"
    bool loopback = false;  // the host is 127.0.0.0/8, ::1 or "localhost"
};

// Throws std::runtime_error describing why the base address is refused.
Endpoint messagesEndpoint(const std::string& baseUrl);

}  // namespace ts::ai

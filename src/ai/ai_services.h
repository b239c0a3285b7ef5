// Everything the AI commands work with, created once when the back end
// starts: where events go, the credential store holding the API key, the
// shared run state, and the settings of the Messages API client and of the
// CLI tool checks.
#pragma once
#include <chrono>
#include <string>

#include "ai/http_post.h"
#include "ai/run_state.h"
#include "core/events.h"
#include "platform/credential_store.h"

namespace ts {

struct AiServices {
    EventSink* events = nullptr;
    CredentialStore* credentials = &systemCredentialStore();
    AiRunState runState;

    // Base address of the Messages API; empty means the build setting.
    std::string apiBaseUrl;
    ai::HttpLimits httpLimits;

    // How long the CLI status check and plugin listing may take.
    std::chrono::milliseconds statusLimit{10'000};
    std::chrono::milliseconds pluginListLimit{15'000};
};

}  // namespace ts

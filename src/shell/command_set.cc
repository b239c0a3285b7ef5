/*
 * Builds the services the app commands work with, wiring in the given event sink, browser pane and
 * AI windows plus the set's own known-files record, then registers those commands in the set's
 * registry.
 */
#include "shell/command_set.h"

#include "app/app_commands.h"

namespace ts::shell {

struct CommandSet::Services {
    AppServices app;
    KnownFiles known;
};

CommandSet::CommandSet(EventSink& events, browser::BrowserPane* pane, browser::AiWindows* aiWindows)
    : services_(std::make_unique<Services>()) {
    services_->app.events = &events;
    services_->app.known = &services_->known;
    services_->app.browserPane = pane;
    services_->app.aiWindows = aiWindows;
    registerAppCommands(registry_, services_->app);
}

CommandSet::~CommandSet() = default;

KnownFiles& CommandSet::knownFiles() { return services_->known; }

}  // namespace ts::shell

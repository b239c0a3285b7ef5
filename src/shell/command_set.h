// Every command the documents may invoke, with the services they work with:
// storage, photos and AI from the back end, plus the shell's own quick-hotkey
// commands (added by the hotkey control).
#pragma once
#include <memory>

#include "core/command_registry.h"
#include "core/events.h"

namespace ts::shell {

class CommandSet {
public:
    // `events` receives what the commands emit; it must outlive the set.
    explicit CommandSet(EventSink& events);
    ~CommandSet();
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    CommandRegistry& registry() { return registry_; }

private:
    struct Services;
    std::unique_ptr<Services> services_;
    CommandRegistry registry_;
};

}  // namespace ts::shell

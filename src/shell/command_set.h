// Every command the documents may invoke, with the services they work with:
// storage, photos and AI from the back end, plus the shell's own quick-hotkey
// commands (added by the hotkey control).
#pragma once
#include <memory>

#include "browser/ai_windows.h"
#include "browser/browser_pane.h"
#include "core/command_registry.h"
#include "core/events.h"
#include "storage/known_files.h"

namespace ts::shell {

class CommandSet {
public:
    // `events` receives what the commands emit; it must outlive the set, as
    // must the browser pane and AI windows (null: none in this process).
    explicit CommandSet(EventSink& events, browser::BrowserPane* pane = nullptr,
                        browser::AiWindows* aiWindows = nullptr);
    ~CommandSet();
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    CommandRegistry& registry() { return registry_; }
    // What the storage commands last wrote to each file.
    KnownFiles& knownFiles();

private:
    struct Services;
    std::unique_ptr<Services> services_;
    CommandRegistry registry_;
};

}  // namespace ts::shell

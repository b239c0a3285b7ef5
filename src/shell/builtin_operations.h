// The shell's own operations that documents call over the command channel
// (see ui/src/bridge-api.d.ts): their own window, event listening and
// emitting, autostart, the file-open dialog and the quit handshake. Window
// operations act on the calling document's window.
//
// Threading: UI thread only.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/autostart.h"
#include "shell/document_view.h"
#include "shell/event_broadcaster.h"
#include "shell/quit_sequence.h"
#include "shell/window_set.h"

namespace ts::shell {

class BuiltinOperations {
public:
    BuiltinOperations(WindowSet& windows, EventSink& events, Autostart& autostart, QuitSequence& quit);

    // Runs the operation and answers through `respond`, now or later.
    // False when `op` is not a built-in operation (nothing is answered then).
    bool run(DocumentView& from, const std::string& op, const Json& args, const Responder& respond);

    // Adds an operation without arguments that answers `answer()`.
    void addQuery(const std::string& op, std::function<Json()> answer);

private:
    // Answers synchronously with its value or throws CommandError.
    using Immediate = std::function<Json(AppWindow&, DocumentView&, const Json& args)>;
    // Answers through the responder when done.
    using Deferred = std::function<void(AppWindow&, const Json& args, const Responder&)>;

    std::map<std::string, Immediate> immediate_;
    std::map<std::string, Deferred> deferred_;
    WindowSet& windows_;
};

}  // namespace ts::shell

#include "shell/bridge.h"

namespace ts::shell {

void Bridge::dispatch(DocumentView& from, const std::string& cmd, const Json& args, Responder respond) {
    if (builtins_.run(from, cmd, args, respond)) return;
    const Command* command = registry_.find(cmd);
    if (!command) {
        respond(registry_.invoke(cmd, args));  // the "not found" answer
        return;
    }
    if (command->runs == Runs::UI) {
        respond(CommandRegistry::run(*command, args));
        return;
    }
    // Stamped here, in the order the document asked, not when a worker
    // gets to it. The responder moves along with the work, so its last copy
    // (which holds web view objects) is released on the UI thread.
    const std::uint64_t arrival = CommandRegistry::arrive(*command);
    pool_.submit([this, command, args, arrival, respond = std::move(respond)]() mutable {
        Outcome outcome = CommandRegistry::run(*command, args, arrival);
        queue_.post([respond = std::move(respond), outcome = std::move(outcome)] { respond(outcome); });
    });
}

}  // namespace ts::shell

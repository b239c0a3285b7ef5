// Routes every call from a document: the shell's built-in operations first,
// then the commands of the registry. A UI command runs to completion on the
// UI thread before the next message is handled; a background command runs
// on the worker pool and its answer comes back to the UI thread, so answers
// reach the document in completion order.
#pragma once
#include "core/command_registry.h"
#include "shell/builtin_operations.h"
#include "shell/document_view.h"
#include "shell/main_thread_queue.h"
#include "shell/worker_pool.h"

namespace ts::shell {

class Bridge {
public:
    Bridge(const CommandRegistry& registry, BuiltinOperations& builtins, WorkerPool& pool, MainThreadQueue& queue)
        : registry_(registry), builtins_(builtins), pool_(pool), queue_(queue) {}

    // UI thread only.
    void dispatch(DocumentView& from, const std::string& cmd, const Json& args, Responder respond);

private:
    const CommandRegistry& registry_;
    BuiltinOperations& builtins_;
    WorkerPool& pool_;
    MainThreadQueue& queue_;
};

}  // namespace ts::shell

// How the implementations record a child's exit, the same on every platform:
// a watcher thread of their own fills it in under the mutex and wakes the
// waiters. For the implementations only; callers see process.h.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/process.h"

namespace ts {

struct ChildProcess::Exit {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int code = 0;    // the exit code as wait() answers it
    int errnum = 0;  // why the exit could not be collected, or 0
    std::shared_ptr<void> system;  // what the platform keeps to end the child
};

}  // namespace ts

// Reads a pipe to its end on a thread of its own, so that a child never
// blocks on a full pipe while we wait for something else. The reader is
// detached: abandoning the drain leaves it to finish by itself.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/process_pipe.h"

namespace ts {

struct DrainResult {
    std::string bytes;  // everything read up to the end or the failure
    int errnum = 0;     // 0, or the errno of the failed read
};

class ProcessDrain {
public:
    explicit ProcessDrain(PipeEnd pipe);
    DrainResult wait();
    // Nothing when the deadline passes before the pipe has ended.
    std::optional<DrainResult> waitUntil(std::chrono::steady_clock::time_point deadline);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace ts

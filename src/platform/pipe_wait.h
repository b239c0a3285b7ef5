// Waiting on a child's pipes with a time limit, so that a run can read its
// output, feed its input and still look at a cancel flag between waits.
#pragma once
#include <chrono>

#include "platform/process_pipe.h"

namespace ts {

struct PipeReadiness {
    bool readable = false;  // a read will not block: data, the end, or an error
    bool writable = false;  // a non-blocking write may take something
};

// Returns as soon as `reader` is readable or an open `writer` writable, at
// the latest after `limit`. A closed `writer` is not waited for.
PipeReadiness waitForPipes(const PipeEnd& reader, const PipeEnd& writer, std::chrono::milliseconds limit);

}  // namespace ts

// The loop by which a streaming run notices a cancel. Each pass waits for
// the source for at most kStreamPass, then reads the cancel flag, and only
// then handles whatever arrived. A cancel is therefore seen within one pass
// while output flows or the source is silent.
#pragma once
#include <chrono>
#include <functional>

#include "ai/run_state.h"

namespace ts::ai {

inline constexpr std::chrono::milliseconds kStreamPass{80};

struct StreamSource {
    // Returns when output is ready or after at most `limit`.
    std::function<void(std::chrono::milliseconds limit)> wait;
    // Handles what is ready (possibly nothing); false once the source ended.
    std::function<bool()> handle;
    // Stops the source after a cancel.
    std::function<void()> stop;
};

// Runs passes until the source ends; on cancel calls stop() and throws
// CommandError(kStoppedMessage).
void streamUntilEnd(const AiRunState& state, const StreamSource& source);

}  // namespace ts::ai

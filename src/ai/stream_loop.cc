/*
 * Each pass waits, checks for a cancel, and only then handles output, so output that arrived is
 * never handled after a cancel.
 */
#include "ai/stream_loop.h"

#include "core/command_error.h"

namespace ts::ai {

void streamUntilEnd(const AiRunState& state, const StreamSource& source) {
    for (;;) {
        source.wait(kStreamPass);
        if (state.cancelRequested()) {
            source.stop();
            throw CommandError(kStoppedMessage);
        }
        if (!source.handle()) return;
    }
}

}  // namespace ts::ai

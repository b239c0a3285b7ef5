/*
 * Sends run events to an optional sink. A null sink, or any exception thrown by emit, is
 * swallowed, so event delivery never interrupts a run.
 */
#include "ai/run_state.h"

namespace ts::ai {
namespace {

void emitQuietly(EventSink* events, const char* name, const Json& payload) {
    if (!events) return;
    try {
        events->emit(name, payload);
    } catch (...) {
    }
}

}  // namespace

void emitDelta(EventSink* events, const std::string& text) {
    if (!text.empty()) emitQuietly(events, "ai:delta", text);
}

void emitDone(EventSink* events) { emitQuietly(events, "ai:done", nullptr); }

}  // namespace ts::ai

// What every AI run shares: one cancel flag for the life of the back end.
// ai_cancel raises it; each run lowers it as its very first step, so a
// cancel sent while nothing runs is forgotten by the next run, and one
// cancel stops every run active at that moment.
#pragma once
#include <atomic>
#include <string>

#include "core/events.h"

namespace ts {

class AiRunState {
public:
    void beginRun() { cancel_.exchange(false); }
    void cancel() { cancel_.exchange(true); }
    bool cancelRequested() const { return cancel_.load(); }

private:
    std::atomic<bool> cancel_{false};
};

namespace ai {

// The message of a run ended by ai_cancel.
inline constexpr const char* kStoppedMessage = "応答を停止しました";

// "ai:delta" with the next piece of answer text (never an empty one) and
// "ai:done" after the last piece of a run that ended normally. A failure
// to deliver an event never affects the run.
void emitDelta(EventSink* events, const std::string& text);
void emitDone(EventSink* events);

}  // namespace ai
}  // namespace ts

/*
 * Each ProcessDrain starts a detached thread that reads its pipe in 4096-byte chunks until the end
 * or a ProcessError, closes the pipe, then stores the bytes and errno in the shared State under
 * its mutex and wakes every waiter. wait() and waitUntil() block on that condition and return a
 * copy of the result, so either may be called more than once.
 */
#include "platform/process_drain.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/process_error.h"

namespace ts {

struct ProcessDrain::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DrainResult result;
};

ProcessDrain::ProcessDrain(PipeEnd pipe) : state_(std::make_shared<State>()) {
    // The thread holds its own reference to the State, so a drain destroyed first still leaves the
    // thread writing into a live object.
    std::thread([state = state_, pipe = std::move(pipe)]() mutable {
        DrainResult result;
        char buffer[4096];
        try {
            while (std::size_t n = pipe.read(buffer, sizeof buffer)) result.bytes.append(buffer, n);
        } catch (const ProcessError& e) {
            result.errnum = e.errnum();
        }
        pipe.close();
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
        state->done = true;
        state->ended.notify_all();
    }).detach();
}

DrainResult ProcessDrain::wait() {
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [&] { return state_->done; });
    return state_->result;
}

std::optional<DrainResult> ProcessDrain::waitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(state_->mutex);
    if (!state_->ended.wait_until(lock, deadline, [&] { return state_->done; })) return std::nullopt;
    return state_->result;
}

}  // namespace ts

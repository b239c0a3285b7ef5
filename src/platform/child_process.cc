// The platform-neutral half of ChildProcess: its pipes and the waits on the
// exit that the platform's watcher records (process_exit.h).
#include "platform/process_exit.h"

namespace ts {

ChildProcess::~ChildProcess() = default;

int ChildProcess::pid() const { return pid_; }
PipeEnd ChildProcess::takeStdin() { return std::move(in_); }
PipeEnd ChildProcess::takeStdout() { return std::move(out_); }
PipeEnd ChildProcess::takeStderr() { return std::move(err_); }

namespace {

int exitCode(const ChildProcess::Exit& exit) {
    if (exit.errnum) throw ProcessError(exit.errnum);
    return exit.code;
}

}  // namespace

int ChildProcess::wait() {
    std::unique_lock lock(exit_->mutex);
    exit_->ended.wait(lock, [&] { return exit_->done; });
    return exitCode(*exit_);
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(exit_->mutex);
    if (!exit_->ended.wait_for(lock, limit, [&] { return exit_->done; })) return std::nullopt;
    return exitCode(*exit_);
}

}  // namespace ts

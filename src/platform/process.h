// Child processes with piped or silenced standard streams.
//
// A child is never killed behind the caller's back: dropping a ChildProcess
// leaves the program running, and its exit is still collected in the
// background so that no zombie is left. terminate() is safe against pid
// reuse because the exit is only collected after it is recorded.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process_error.h"
#include "platform/process_pipe.h"

namespace ts {

enum class Stdio { Null, Pipe };

struct ProcessSpec {
    std::string program;  // a path, or a bare name looked up in PATH when searchPath
    std::vector<std::string> args;
    bool searchPath = false;
    // Windows only, for a program that parses its own command line (cmd):
    // the arguments are joined by blanks as they are, with no quoting.
    bool verbatimArgs = false;
    // Set on top of this process's own environment.
    std::vector<std::pair<std::string, std::string>> extraEnv;
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Null;
    Stdio err = Stdio::Null;
};

class ChildProcess {
public:
    // Throws ProcessError: ENOENT when the program does not exist, EINVAL for
    // a NUL byte in the program, an argument or the environment.
    static std::unique_ptr<ChildProcess> start(const ProcessSpec& spec);
    ~ChildProcess();

    int pid() const;
    // The parent's ends of the pipes asked for; closed ends otherwise.
    PipeEnd takeStdin();
    PipeEnd takeStdout();
    PipeEnd takeStderr();

    // The exit code: the program's own, or 128+N when signal N ended it.
    // Throws ProcessError when the exit cannot be collected.
    int wait();
    // Nothing when the limit passes first; the child then keeps running.
    std::optional<int> waitFor(std::chrono::milliseconds limit);

    // Kills the child (SIGKILL) unless it has already exited.
    void terminate();

    struct Exit;

private:
    ChildProcess() = default;
    int pid_ = -1;
    PipeEnd in_, out_, err_;
    std::shared_ptr<Exit> exit_;
};

}  // namespace ts

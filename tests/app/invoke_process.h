// Runs tessarindo-invoke as a real child process.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <thread>

#include "platform/process.h"
#include "platform/process_drain.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/test_files.h"

namespace ts::test {

struct InvokeResult {
    int exitCode;  // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

#ifdef _WIN32
// Runs the tool to its end; `input` is its standard input. Each "NAME=VALUE"
// of `env` is set on top of this process's environment (Windows needs some
// of its variables to start a program at all).
inline InvokeResult runInvoke(const std::vector<std::string>& args, const std::string& input = "",
                              const std::optional<std::vector<std::string>>& env = std::nullopt) {
    ProcessSpec spec;
    spec.program = TESSARINDO_INVOKE;
    spec.args = args;
    for (const std::string& entry : env.value_or(std::vector<std::string>{})) {
        const std::size_t eq = entry.find('=');
        spec.extraEnv.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
    spec.in = spec.out = spec.err = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    ProcessDrain out(child->takeStdout()), err(child->takeStderr());
    PipeEnd in = child->takeStdin();
    for (std::string_view rest = input; !rest.empty();) {
        const std::size_t n = in.writeSome(rest);
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rest.remove_prefix(n);
    }
    in.close();
    const int code = child->wait();
    return {code, out.wait().bytes, err.wait().bytes};
}
#else

// Starts the tool with `args`, standard input from `input` and standard
// output and error into files in `dir`. `env` replaces the environment.
inline pid_t startInvoke(const std::vector<std::string>& args, const std::filesystem::path& input,
                         const std::filesystem::path& dir,
                         const std::optional<std::vector<std::string>>& env = std::nullopt) {
    std::vector<std::string> argv{TESSARINDO_INVOKE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> envCopy = env.value_or(std::vector<std::string>{});
    std::vector<char*> cenv;
    for (auto& e : envCopy) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), env ? cenv.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Runs the tool to its end; `input` is its standard input.
inline InvokeResult runInvoke(const std::vector<std::string>& args, const std::string& input = "",
                              const std::optional<std::vector<std::string>>& env = std::nullopt) {
    TempDir dir;
    writeBytes(dir / "stdin", input);
    const pid_t pid = startInvoke(args, dir / "stdin", dir.path(), env);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {-1, "", "could not run " TESSARINDO_INVOKE};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir / "stdout"), readBytes(dir / "stderr")};
}
#endif

}  // namespace ts::test

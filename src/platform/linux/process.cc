/*
 * Starts a child process with posix_spawn and watches its exit. start() builds argv and a merged
 * environment, rejects strings holding NUL, wires each standard stream to /dev/null or a pipe,
 * resets the child's signal state and spawns. A detached thread then waits for the exit and
 * records it in an Exit shared with the ChildProcess. terminate() and that thread take the same
 * mutex, so a kill is sent only while the pid is still unreaped.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <thread>

#include "platform/process_exit.h"

extern char** environ;

namespace ts {

namespace {

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// Copies the current environment into a sorted map, splitting each entry at its first '='. Entries
// from `extra` then overwrite same-named ones, so PATH=/x in extra replaces the inherited PATH.
// Entries with no '=' are dropped.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : extra) vars[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

// The pointers stay valid only while `strings` is alive and unchanged; the trailing null ends the
// array as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Collects the exit on a thread of its own. waitid(WNOWAIT) first learns of
// the exit without releasing the pid; only with the mutex held is the exit
// collected and recorded, so terminate() never signals a reused pid.
void watchExit(pid_t pid, std::shared_ptr<ChildProcess::Exit> exit) {
    std::thread([pid, exit] {
        siginfo_t info{};
        int rc;
        do rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        while (rc < 0 && errno == EINTR);
        const int err = rc < 0 ? errno : 0;
        std::lock_guard lock(exit->mutex);
        if (err) {
            exit->errnum = err;
        } else {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A death by signal maps to 128 plus the signal number, as shells report it: SIGKILL
            // (9) gives 137.
            exit->code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        exit->done = true;
        exit->ended.notify_all();
    }).detach();
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// Connects the child's descriptor `target`; returns our end of a pipe.
PipeEnd connect(SpawnSetup& setup, Stdio how, int target, std::vector<PipeEnd>& childEnds) {
    // Only stdin is read by the child; for stdout and stderr the child writes, so it gets the
    // pipe's write end.
    const bool childReads = target == STDIN_FILENO;
    if (how == Stdio::Null) {
        posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", childReads ? O_RDONLY : O_WRONLY, 0);
        return PipeEnd();
    }
    int fds[2];
    // O_CLOEXEC keeps both ends out of the exec; the dup2 in the child makes a copy on the target
    // descriptor without that flag.
    if (pipe2(fds, O_CLOEXEC) < 0) throw ProcessError(errno);
    PipeEnd readEnd(fds[0]), writeEnd(fds[1]);
    PipeEnd& childEnd = childReads ? readEnd : writeEnd;
    posix_spawn_file_actions_adddup2(&setup.actions, childEnd.fd(), target);
    // The child's end stays open until the spawn has duplicated it, then closes when childEnds
    // goes out of scope in start().
    childEnds.push_back(std::move(childEnd));
    return childReads ? std::move(writeEnd) : std::move(readEnd);
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const ProcessSpec& spec) {
    std::vector<std::string> argv{spec.program};
    argv.insert(argv.end(), spec.args.begin(), spec.args.end());
    std::vector<std::string> envp = environmentWith(spec.extraEnv);
    // A NUL would silently cut a C string short, so such input fails with EINVAL before anything
    // is spawned.
    for (const auto* list : {&argv, &envp})
        for (const auto& s : *list)
            if (hasNul(s)) throw ProcessError(EINVAL);

    SpawnSetup setup;
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    std::vector<PipeEnd> childEnds;  // closed here once the child has them
    child->in_ = connect(setup, spec.in, STDIN_FILENO, childEnds);
    child->out_ = connect(setup, spec.out, STDOUT_FILENO, childEnds);
    child->err_ = connect(setup, spec.err, STDERR_FILENO, childEnds);
    // Nothing else of ours leaks into the child.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    // The child starts with no blocked signals and default dispositions,
    // whatever this process ignores (SIGPIPE in particular).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto args = pointers(argv);
    auto env = pointers(envp);
    pid_t pid = -1;
    const int rc = spec.searchPath
                       ? posix_spawnp(&pid, spec.program.c_str(), &setup.actions, &setup.attr, args.data(), env.data())
                       : posix_spawn(&pid, spec.program.c_str(), &setup.actions, &setup.attr, args.data(), env.data());
    // posix_spawn reports failure through its return value, not errno. On failure the pipes opened
    // above are released as child and childEnds unwind.
    if (rc != 0) throw ProcessError(rc);
    child->pid_ = pid;
    child->exit_ = std::make_shared<Exit>();
    watchExit(pid, child->exit_);
    return child;
}

void ChildProcess::terminate() {
    std::lock_guard lock(exit_->mutex);
    if (!exit_->done) kill(pid_, SIGKILL);
}

}  // namespace ts

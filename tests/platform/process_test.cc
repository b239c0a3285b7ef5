#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/process_drain.h"

namespace ts {
namespace {

ProcessSpec shell(const std::string& script) {
    ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.args = {"-c", script};
    return spec;
}

TEST(ChildProcess, ExitCodesAndSignals) {
    struct Case {
        const char* script;
        int code;
    };
    const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -TERM $$", 143}, {"kill -KILL $$", 137}};
    for (const Case& c : cases) EXPECT_EQ(ChildProcess::start(shell(c.script))->wait(), c.code) << c.script;
}

TEST(ChildProcess, StartFailuresCarryTheirErrno) {
    struct Case {
        ProcessSpec spec;
        int errnum;
    };
    ProcessSpec byName;
    byName.program = "no-such-program-tessarindo";
    byName.searchPath = true;
    ProcessSpec byPath = byName;
    byPath.program = "/nonexistent/tool";
    byPath.searchPath = false;
    const Case cases[] = {
        {byName, ENOENT},
        {byPath, ENOENT},
        {shell(std::string("echo a\0b", 8)), EINVAL},
    };
    for (const Case& c : cases) {
        try {
            ChildProcess::start(c.spec);
            ADD_FAILURE() << c.spec.program << " started";
        } catch (const ProcessError& e) {
            EXPECT_EQ(e.errnum(), c.errnum) << e.what();
        }
    }
}

TEST(ChildProcess, PipesEnvironmentAndNullDevices) {
    ProcessSpec spec = shell("cat; printf '%s' \"$EXTRA\" >&2");
    spec.extraEnv = {{"EXTRA", "値"}};
    spec.in = spec.out = spec.err = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    PipeEnd in = child->takeStdin();
    ProcessDrain out(child->takeStdout()), err(child->takeStderr());
    EXPECT_EQ(in.writeSome("hello"), 5u);
    in.close();
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(out.wait().bytes, "hello");
    EXPECT_EQ(err.wait().bytes, "値");

    // Null devices: nothing to read, and writes vanish.
    auto quiet = ChildProcess::start(shell("cat; echo lost; echo lost >&2"));
    EXPECT_FALSE(quiet->takeStdout().isOpen());
    EXPECT_EQ(quiet->wait(), 0);
}

TEST(ChildProcess, WritingToAGoneReaderFailsWithoutSignal) {
    ProcessSpec spec = shell("exec 0<&-; exit 0");
    spec.in = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    PipeEnd in = child->takeStdin();
    child->wait();
    try {
        in.writeSome("data");
        ADD_FAILURE() << "write succeeded";
    } catch (const ProcessError& e) {
        EXPECT_EQ(e.errnum(), EPIPE);
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(ChildProcess, WaitLimitLeavesTheChildRunningUntilTerminated) {
    auto child = ChildProcess::start(shell("exec sleep 30"));
    EXPECT_EQ(child->waitFor(std::chrono::milliseconds(50)), std::nullopt);
    EXPECT_EQ(kill(child->pid(), 0), 0);
    child->terminate();
    EXPECT_EQ(child->wait(), 137);
    child->terminate();  // after the exit: nothing to signal
}

TEST(ProcessDrain, ReadsMoreThanAPipeHoldsWhileTheChildRuns) {
    ProcessSpec spec = shell("head -c 300000 /dev/zero; exit 4");
    spec.out = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    ProcessDrain drain(child->takeStdout());
    EXPECT_EQ(child->wait(), 4);
    DrainResult result = drain.wait();
    EXPECT_EQ(result.errnum, 0);
    EXPECT_EQ(result.bytes, std::string(300000, '\0'));

    ProcessSpec silent = shell("exec sleep 30");
    silent.out = Stdio::Pipe;
    auto sleeper = ChildProcess::start(silent);
    ProcessDrain pending(sleeper->takeStdout());
    EXPECT_EQ(pending.waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(30)), std::nullopt);
    sleeper->terminate();
    EXPECT_EQ(pending.wait().bytes, "");
}

}  // namespace
}  // namespace ts

// The engine's memory-pressure monitor is a thread the first web context
// starts in the program's process, polling for as long as the program runs.
// Each case runs in a child process of its own, since the engine reads its
// environment once per process.
#include "shell/engine_environment.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/xvfb_server.h"

namespace {

bool hasPollingThread() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.find("PressureMonitor") != std::string::npos) found = true;
    }
    closedir(tasks);
    return found;
}

// Whether a web context made after the given set-up has the monitor's thread
// running within `within` (it is started while the context is made). The
// engine's views need a display, and so does making its context.
bool monitorRuns(const char* userValue, bool prepared, std::chrono::milliseconds within) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", ts::testDisplay().c_str(), 1);
        gtk_init(nullptr, nullptr);
        if (userValue)
            setenv("WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR", userValue, 1);
        else
            unsetenv("WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR");
        if (prepared) ts::shell::prepareEngineEnvironment();
        WebKitWebContext* context = webkit_web_context_new();
        const auto end = std::chrono::steady_clock::now() + within;
        bool seen = hasPollingThread();
        while (!seen && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            seen = hasPollingThread();
        }
        (void)context;
        _exit(seen ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace

TEST(EngineEnvironment, NoMemoryPollingThreadUnlessTheUserAsksForIt) {
    using namespace std::chrono_literals;
    if (ts::testDisplay().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const struct {
        const char* userValue;
        bool prepared;
        bool runs;
    } cases[] = {
        {nullptr, false, true},  // the engine's default, which the check must see
        {nullptr, true, false},
        {"0", true, true},  // the user's own choice is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("user value ") + (c.userValue ? c.userValue : "(none)") +
                     (c.prepared ? ", prepared" : ", not prepared"));
        // Waited for where it should run; watched for as long where it should not.
        EXPECT_EQ(monitorRuns(c.userValue, c.prepared, 3s), c.runs);
    }
}

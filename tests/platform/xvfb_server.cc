/*
 * Starts a single Xvfb lazily through a function-local static Server and runs helper programs
 * against its display. The first testDisplay call constructs the server, which reads the display
 * number Xvfb writes into a pipe. runOnTestDisplay forks, sets DISPLAY and waits for the child.
 * When /usr/bin/Xvfb is not executable, the display stays empty and nothing is started. The
 * static's destructor sends SIGTERM to Xvfb and reaps it when the process exits.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ts {
namespace {

// In the child, output goes to /dev/null and DISPLAY is set only when a display is given. Exit
// code 127 means exec failed.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

struct Server {
    pid_t pid = 0;
    std::string display;

    Server() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        // -displayfd: Xvfb picks a free number and writes it once it is ready.
        // -noreset: the server would otherwise restart whenever its last
        // client leaves, refusing connections meanwhile.
        pid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                     "-noreset", "-screen", "0", "640x480x24"},
                    "");
        // The parent closes its write end, so the read loop sees end-of-file if Xvfb dies without
        // writing, instead of blocking forever.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        display = ":" + number;
    }

    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Server& server() {
    static Server instance;
    return instance;
}

}  // namespace

const std::string& testDisplay() { return server().display; }

int runOnTestDisplay(const char* const* argv) {
    std::vector<std::string> args;
    for (; *argv; ++argv) args.emplace_back(*argv);
    int status = 0;
    waitpid(spawn(args, testDisplay()), &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ts

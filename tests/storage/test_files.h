// Small helpers for tests that work on real files in a fresh temporary folder.
#pragma once
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "core/command_error.h"
#include "support/temp_dir.h"
#include "support/wine.h"

namespace ts::test {

// The names in a folder (sorted), to see that nothing was left behind.
inline std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
    return names;
}

// "ok", or the message of the CommandError that `work` threw.
inline std::string outcomeOf(const std::function<void()>& work) {
    try {
        work();
        return "ok";
    } catch (const CommandError& e) {
        return e.what();
    }
}

// Runs `work` where file permissions apply: in a child process that has given
// up root (user "nobody"), or right here when the tests do not run as root.
// Answers what `work` answered. Windows has no root to give up: `work` runs
// right here.
inline std::string withoutRoot(const std::function<std::string()>& work) {
#ifdef _WIN32
    return work();
#else
    if (::geteuid() != 0) return work();
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string answer = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? work() : "could not drop root";
        (void)!::write(fds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return answer;
#endif
}

}  // namespace ts::test

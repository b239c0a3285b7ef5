#include "platform/process_pipe.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/process_error.h"

namespace ts {

void PipeEnd::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t PipeEnd::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw ProcessError(errno);
    }
}

std::size_t PipeEnd::writeSome(std::string_view data) {
    if (data.empty()) return 0;
    int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);

    // A write to a pipe without reader raises SIGPIPE in the writing thread.
    // Block it here and swallow the one this write raised, so the process
    // keeps whatever disposition it has for SIGPIPE.
    sigset_t pipeSet, oldSet, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    ssize_t n;
    do n = ::write(fd_, data.data(), data.size());
    while (n < 0 && errno == EINTR);
    const int err = errno;
    if (n < 0 && err == EPIPE && !wasPending) {
        const timespec zero{};
        while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);

    if (n >= 0) return static_cast<std::size_t>(n);
    if (err == EAGAIN || err == EWOULDBLOCK) return 0;
    throw ProcessError(err);
}

}  // namespace ts

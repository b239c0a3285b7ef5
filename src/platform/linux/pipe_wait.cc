/*
 * Waits up to limit for the reader to become readable or the writer writable, and reports which of
 * them saw any event.
 */
#include "platform/pipe_wait.h"

#include <poll.h>

namespace ts {

PipeReadiness waitForPipes(const PipeEnd& reader, const PipeEnd& writer, std::chrono::milliseconds limit) {
    // A closed writer gets fd -1, which poll skips, so its result stays false.
    pollfd fds[2] = {{reader.fd(), POLLIN, 0}, {writer.isOpen() ? writer.fd() : -1, POLLOUT, 0}};
    poll(fds, 2, static_cast<int>(limit.count()));
    return {fds[0].revents != 0, fds[1].revents != 0};
}

}  // namespace ts

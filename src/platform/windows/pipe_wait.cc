// Anonymous pipes on Windows cannot be waited on: the reader is looked at
// with PeekNamedPipe every couple of milliseconds. Whether a pipe has room
// cannot be asked either, so an open writer counts as writable after one
// such step (its writes never block, see process_pipe.cc).
#include "platform/pipe_wait.h"

#include <io.h>
#include <windows.h>

namespace ts {
namespace {

constexpr std::chrono::milliseconds kStep{2};

bool readable(const PipeEnd& reader) {
    if (!reader.isOpen()) return false;
    DWORD available = 0;
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(reader.fd()));
    // A failure (the writer gone, at the end of output) is for read() to report.
    return !PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr) || available > 0;
}

}  // namespace

PipeReadiness waitForPipes(const PipeEnd& reader, const PipeEnd& writer, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (readable(reader)) return {true, writer.isOpen()};
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return {};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        Sleep(static_cast<DWORD>(std::min(left, kStep).count()));
        if (writer.isOpen()) return {readable(reader), true};
    }
}

}  // namespace ts

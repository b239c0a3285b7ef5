// Pipe ends on Windows, kept as C runtime descriptors over the pipe handles.
// writeSome() switches the pipe to non-blocking mode (PIPE_NOWAIT), in which
// a write takes what fits and returns at once.
#include "platform/process_pipe.h"

#include <io.h>

#include <cerrno>

#include "platform/process_error.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

void PipeEnd::close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

std::size_t PipeEnd::read(char* buffer, std::size_t size) {
    DWORD n = 0;
    if (ReadFile(handleOf(fd_), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n, nullptr)) return n;
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writer has gone: end of output
    throw ProcessError(win::errnoOf(error));
}

std::size_t PipeEnd::writeSome(std::string_view data) {
    if (data.empty()) return 0;
    HANDLE h = handleOf(fd_);
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
    DWORD written = 0;
    if (WriteFile(h, data.data(), static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30)), &written, nullptr))
        return written;
    const DWORD error = GetLastError();
    throw ProcessError(error == ERROR_NO_DATA ? EPIPE : win::errnoOf(error));
}

}  // namespace ts

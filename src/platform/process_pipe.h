// Our end of a pipe to a child process. Closed on destruction; every failure
// throws ProcessError.
#pragma once
#include <cstddef>
#include <string_view>

namespace ts {

class PipeEnd {
public:
    PipeEnd() = default;
    explicit PipeEnd(int fd) : fd_(fd) {}
    PipeEnd(PipeEnd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    PipeEnd& operator=(PipeEnd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd() { close(); }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close();

    // Blocks until data arrives; 0 means end of output.
    std::size_t read(char* buffer, std::size_t size);

    // Writes without blocking as much of `data` as the pipe takes now and
    // returns how much that was. A reader that has gone away gives EPIPE as
    // a ProcessError, never a SIGPIPE.
    std::size_t writeSome(std::string_view data);

private:
    int fd_ = -1;
};

}  // namespace ts

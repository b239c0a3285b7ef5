// What every Windows implementation needs at the system boundary: the
// program's UTF-8 text as the UTF-16 that wide Win32 calls take and give, and
// a Win32 error code as the errno value that failures are reported with
// ("No such file or directory (os error 2)" on every platform).
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace ts::win {

// Invalid UTF-8 becomes U+FFFD, as the system's own conversion does.
std::wstring toWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

// The errno value that means the same failure (EIO for one without a match).
int errnoOf(DWORD error);
// errnoOf(GetLastError()).
int lastErrno();
// The system's description of a Win32 error, as UTF-8 on one line.
std::string systemMessage(DWORD error);

// Closes a handle on destruction.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    explicit operator bool() const { return h_ != nullptr; }
    HANDLE get() const { return h_; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = nullptr;
        return h;
    }
    void reset(HANDLE h = nullptr) {
        if (h_) CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = nullptr;
};

}  // namespace ts::win

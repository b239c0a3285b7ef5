// One streamed HTTP POST, driven step by step by its caller so that a run
// can look at its cancel flag between steps: on libcurl's multi interface
// (http_post.cc), on Windows through WinHTTP (platform/windows/http_post.cc).
// A new handle for every request: no reuse, no retries, no redirects.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ts::ai {

struct HttpLimits {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds total{180'000};  // until the last byte of the body
};

class HttpPost {
public:
    // Throws std::runtime_error when the client cannot be set up.
    HttpPost(const std::string& url, bool direct, HttpLimits limits);
    ~HttpPost();
    HttpPost(const HttpPost&) = delete;
    HttpPost& operator=(const HttpPost&) = delete;

    // Sends the request. Throws std::runtime_error for a header value that
    // cannot be sent (control characters); an empty value is sent as such.
    void start(const std::vector<std::pair<std::string, std::string>>& headers, std::string body);

    // Waits for network activity, at most `limit`.
    void wait(std::chrono::milliseconds limit);
    // Moves the transfer on as far as it can go without waiting.
    void advance();

    bool headersDone() const { return headersDone_; }
    long status() const { return status_; }
    bool hasBody() const { return !body_.empty(); }
    // The body bytes received since the last call.
    std::string takeBody();
    bool finished() const { return finished_; }
    // Why the transfer failed, once finished; nothing when it succeeded.
    const std::optional<std::string>& failure() const { return failure_; }

private:
#ifdef _WIN32
    // What the transfer's own thread shares with this object; it outlives
    // the object when the thread is still blocked in the system at the end.
    struct Transfer;
    std::shared_ptr<Transfer> transfer_;
    std::chrono::steady_clock::time_point deadline_;
    HttpLimits limits_;
#else
    void configure(const std::string& url, bool direct, HttpLimits limits);
    void release();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

    void* easy_ = nullptr;
    void* multi_ = nullptr;
    void* headerList_ = nullptr;
    std::string requestBody_;
    char errorText_[256] = {};
#endif
    std::string body_;
    bool headersDone_ = false;
    long status_ = 0;
    bool finished_ = false;
    std::optional<std::string> failure_;
};

}  // namespace ts::ai

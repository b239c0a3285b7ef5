// HttpPost on Windows: WinHTTP in asynchronous mode. The system's callbacks
// move the transfer on (send, response headers, then reads of what has
// arrived, one after another) and leave what arrived in the shared Transfer; the caller's advance() takes it
// from there. Closing the request handle is WinHTTP's own way to abort a
// transfer at any point, so dropping the object never waits for the network.
#include "ai/http_post.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "platform/windows/win_text.h"

namespace ts::ai {
namespace {

// What an HTTP header value may hold: no control characters but the tab.
bool sendable(const std::string& value) {
    for (unsigned char c : value)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

// WinHTTP's errors are described by winhttp.dll, the others by the system.
std::string describe(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                       FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                       FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                   GetModuleHandleW(L"winhttp.dll"), error, 0, reinterpret_cast<wchar_t*>(&text), 0,
                                   nullptr);
    std::string message = n ? win::toUtf8(std::wstring_view(text, n)) : "";
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == ' ' || message.back() == '\r' || message.back() == '\n'))
        message.pop_back();
    if (message.empty()) message = "WinHTTP error";
    return message + " (os error " + std::to_string(error) + ")";
}

[[noreturn]] void throwLast(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + describe(GetLastError()));
}

DWORD clampMs(std::chrono::milliseconds ms) {
    return static_cast<DWORD>(std::clamp<long long>(ms.count(), 1, 0x7FFFFFFF));
}

}  // namespace

struct HttpPost::Transfer {
    std::mutex mutex;
    std::condition_variable changed;  // something arrived, or no call is being issued any more
    HINTERNET session = nullptr, connection = nullptr, request = nullptr;
    std::string requestBody;  // WinHTTP reads it until the send completes
    char buffer[16384];

    bool headersDone = false;
    long status = 0;
    std::string body;
    bool finished = false;
    std::optional<std::string> failure;

    // Once closing, no callback issues another call on the handle; the
    // closer waits until the calls being issued have returned, so none can
    // reach a handle value that the system may already have handed out again.
    bool closing = false;
    int issuing = 0;
    // Held by the transfer itself until WinHTTP says the request handle is
    // gone: callbacks may come until then.
    std::shared_ptr<Transfer> self;

    ~Transfer() {
        if (request) WinHttpCloseHandle(request);  // set up only in part
        if (connection) WinHttpCloseHandle(connection);
        if (session) WinHttpCloseHandle(session);
    }

    bool enter() {
        std::lock_guard lock(mutex);
        if (closing || finished) return false;
        ++issuing;
        return true;
    }
    void leave() {
        std::lock_guard lock(mutex);
        --issuing;
        changed.notify_all();
    }
    void fail(DWORD error) {
        std::lock_guard lock(mutex);
        if (finished) return;
        finished = true;
        failure = describe(error);
        changed.notify_all();
    }
    // Issues one call on the request unless the transfer is closing; a call
    // that cannot be issued ends the transfer with its error.
    template <class Call>
    void issue(Call call) {
        if (!enter()) return;
        const bool issued = call();
        const DWORD error = issued ? 0 : GetLastError();
        leave();
        if (!issued) fail(error);
    }
    // Asks what has arrived first, then reads just that: a read for more
    // than is there may wait for the rest.
    void readNext() {
        issue([this] { return WinHttpQueryDataAvailable(request, nullptr) != FALSE; });
    }
    void dataAvailable(DWORD n) {
        if (n == 0) {
            bodyArrived(0);
            return;
        }
        const DWORD size = std::min<DWORD>(n, sizeof buffer);
        issue([this, size] { return WinHttpReadData(request, buffer, size, nullptr) != FALSE; });
    }
    void headersArrived() {
        DWORD code = 0, size = sizeof code;
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)) {
            fail(GetLastError());
            return;
        }
        {
            std::lock_guard lock(mutex);
            status = static_cast<long>(code);
            headersDone = true;
            changed.notify_all();
        }
        readNext();
    }
    void bodyArrived(DWORD n) {
        {
            std::lock_guard lock(mutex);
            if (n == 0) finished = true;  // the end of the body
            else body.append(buffer, n);
            changed.notify_all();
        }
        if (n > 0) readNext();
    }

    static void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, void* info, DWORD length) {
        auto* t = reinterpret_cast<Transfer*>(context);
        if (!t) return;
        switch (status) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
            t->issue([t] { return WinHttpReceiveResponse(t->request, nullptr) != FALSE; });
            break;
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: t->headersArrived(); break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE: t->dataAvailable(*static_cast<DWORD*>(info)); break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: t->bodyArrived(length); break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            t->fail(static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError);
            break;
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING: {
            std::shared_ptr<Transfer> last;
            std::lock_guard lock(t->mutex);
            last = std::move(t->self);  // released after the lock
            break;
        }
        default: break;
        }
    }
};

HttpPost::HttpPost(const std::string& url, bool direct, HttpLimits limits) : limits_(limits) {
    const std::wstring wide = win::toWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) throwLast("invalid URL");
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        throw std::runtime_error("unsupported protocol");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    auto t = std::make_shared<Transfer>();
    // This machine is never reached through a proxy; elsewhere the system's
    // proxy settings apply.
    t->session = WinHttpOpen(L"Tessarindo", direct ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!t->session) throwLast("cannot open an HTTP session");
    const DWORD connect = clampMs(limits.connect), total = clampMs(limits.total);
    if (!WinHttpSetTimeouts(t->session, static_cast<int>(connect), static_cast<int>(connect), static_cast<int>(total),
                            static_cast<int>(total)))
        throwLast("cannot set the HTTP time limits");
    t->connection = WinHttpConnect(t->session, host.c_str(), parts.nPort, 0);
    if (!t->connection) throwLast("cannot reach the host");
    t->request = WinHttpOpenRequest(t->connection, L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (!t->request) throwLast("cannot create the HTTP request");
    DWORD disabled = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(t.get());
    if (!WinHttpSetOption(t->request, WINHTTP_OPTION_DISABLE_FEATURE, &disabled, sizeof disabled) ||
        !WinHttpSetOption(t->request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context))
        throwLast("cannot set up the HTTP request");
    if (WinHttpSetStatusCallback(t->request, &Transfer::onStatus,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK)
        throwLast("cannot set up the HTTP request");
    t->self = t;
    transfer_ = std::move(t);
}

HttpPost::~HttpPost() {
    if (!transfer_) return;
    HINTERNET request;
    {
        std::unique_lock lock(transfer_->mutex);
        transfer_->closing = true;
        transfer_->changed.wait(lock, [this] { return transfer_->issuing == 0; });
        request = std::exchange(transfer_->request, nullptr);
    }
    // The last callback (HANDLE_CLOSING) lets go of the transfer; a handle
    // that never got its callback set keeps nothing alive.
    if (request && !WinHttpCloseHandle(request)) transfer_->self.reset();
}

void HttpPost::start(const std::vector<std::pair<std::string, std::string>>& headers, std::string body) {
    std::wstring lines;
    for (const auto& [name, value] : headers) {
        if (!sendable(value)) throw std::runtime_error("invalid HTTP header value for " + name);
        lines += win::toWide(name + ": " + value) + L"\r\n";
    }
    Transfer& t = *transfer_;
    if (!lines.empty() &&
        !WinHttpAddRequestHeaders(t.request, lines.c_str(), static_cast<DWORD>(-1),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        throwLast("cannot add the request headers");
    t.requestBody = std::move(body);
    deadline_ = std::chrono::steady_clock::now() + limits_.total;
    const DWORD size = static_cast<DWORD>(t.requestBody.size());
    t.issue([&t, size] {
        return WinHttpSendRequest(t.request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, t.requestBody.data(), size, size,
                                  reinterpret_cast<DWORD_PTR>(&t)) != FALSE;
    });
}

void HttpPost::wait(std::chrono::milliseconds limit) {
    Transfer& t = *transfer_;
    std::unique_lock lock(t.mutex);
    t.changed.wait_for(lock, std::min<std::chrono::steady_clock::duration>(limit, limits_.total), [&] {
        return t.finished || !t.body.empty() || (t.headersDone && !headersDone_);
    });
}

void HttpPost::advance() {
    if (finished_) return;
    Transfer& t = *transfer_;
    std::lock_guard lock(t.mutex);
    body_ += std::exchange(t.body, {});
    status_ = t.status;
    headersDone_ = t.headersDone;
    finished_ = t.finished;
    failure_ = t.failure;
    // The whole transfer, to the last byte, has a time limit of its own.
    if (!finished_ && deadline_ != std::chrono::steady_clock::time_point() &&
        std::chrono::steady_clock::now() >= deadline_) {
        finished_ = true;
        failure_ = "Operation timed out after " + std::to_string(limits_.total.count()) + " milliseconds";
    }
}

std::string HttpPost::takeBody() { return std::exchange(body_, {}); }

}  // namespace ts::ai

#include "ai/http_post.h"

#include "ai/curl_library.h"

namespace ts::ai {
namespace {

CURL* easyOf(void* p) { return static_cast<CURL*>(p); }
CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

void check(CURLcode rc) {
    if (rc != CURLE_OK) throw std::runtime_error(curlLibrary().easy_strerror(rc));
}

// What an HTTP header value may hold: no control characters but the tab.
bool sendable(const std::string& value) {
    for (unsigned char c : value)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

}  // namespace

HttpPost::HttpPost(const std::string& url, bool direct, HttpLimits limits) {
    const CurlLibrary& curl = curlLibrary();
    easy_ = curl.easy_init();
    multi_ = curl.multi_init();
    try {
        if (!easy_ || !multi_) throw std::runtime_error("cannot create an HTTP handle");
        configure(url, direct, limits);
    } catch (...) {
        release();
        throw;
    }
}

void HttpPost::configure(const std::string& url, bool direct, HttpLimits limits) {
    const CurlLibrary& curl = curlLibrary();
    CURL* e = easyOf(easy_);
    check(curl.easy_setopt(e, CURLOPT_ERRORBUFFER, errorText_));
    check(curl.easy_setopt(e, CURLOPT_URL, url.c_str()));
    check(curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    check(curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count())));
    check(curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count())));
    // This machine is never reached through a proxy.
    if (direct) check(curl.easy_setopt(e, CURLOPT_NOPROXY, "*"));
    check(curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpPost::onBody));
    check(curl.easy_setopt(e, CURLOPT_WRITEDATA, this));
    check(curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpPost::onHeader));
    check(curl.easy_setopt(e, CURLOPT_HEADERDATA, this));
}

HttpPost::~HttpPost() { release(); }

void HttpPost::release() {
    // Set only once the library is loaded (the constructor's first step).
    if (!easy_ && !multi_ && !headerList_) return;
    const CurlLibrary& curl = curlLibrary();
    if (multi_ && easy_) curl.multi_remove_handle(multiOf(multi_), easyOf(easy_));
    if (easy_) curl.easy_cleanup(easyOf(easy_));
    if (multi_) curl.multi_cleanup(multiOf(multi_));
    curl.slist_free_all(static_cast<curl_slist*>(headerList_));
    easy_ = multi_ = headerList_ = nullptr;
}

void HttpPost::start(const std::vector<std::pair<std::string, std::string>>& headers, std::string body) {
    const CurlLibrary& curl = curlLibrary();
    curl_slist* list = nullptr;
    auto add = [&](const std::string& line) {
        curl_slist* grown = curl.slist_append(list, line.c_str());
        if (!grown) {
            curl.slist_free_all(list);
            throw std::runtime_error("out of memory");
        }
        list = grown;
    };
    for (const auto& [name, value] : headers) {
        if (!sendable(value)) {
            curl.slist_free_all(list);
            throw std::runtime_error("invalid HTTP header value for " + name);
        }
        // "name:" would make curl drop the header; "name;" sends it empty.
        add(value.empty() ? name + ";" : name + ": " + value);
    }
    add("Expect:");  // no 100-continue round trip before the body
    headerList_ = list;
    requestBody_ = std::move(body);
    CURL* e = easyOf(easy_);
    check(curl.easy_setopt(e, CURLOPT_HTTPHEADER, list));
    check(curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size())));
    check(curl.easy_setopt(e, CURLOPT_POSTFIELDS, requestBody_.data()));
    if (CURLMcode rc = curl.multi_add_handle(multiOf(multi_), e); rc != CURLM_OK)
        throw std::runtime_error(curl.multi_strerror(rc));
}

void HttpPost::wait(std::chrono::milliseconds limit) {
    curlLibrary().multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

void HttpPost::advance() {
    if (finished_) return;
    const CurlLibrary& curl = curlLibrary();
    int running = 0;
    CURLMcode rc = curl.multi_perform(multiOf(multi_), &running);
    if (rc != CURLM_OK) {
        finished_ = true;
        failure_ = curl.multi_strerror(rc);
        return;
    }
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        finished_ = true;
        if (msg->data.result != CURLE_OK)
            failure_ = errorText_[0] ? std::string(errorText_) : std::string(curl.easy_strerror(msg->data.result));
    }
}

std::string HttpPost::takeBody() { return std::exchange(body_, {}); }

std::size_t HttpPost::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<HttpPost*>(self)->body_.append(data, size * count);
    return size * count;
}

std::size_t HttpPost::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* post = static_cast<HttpPost*>(self);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
        long code = 0;
        curlLibrary().easy_getinfo(easyOf(post->easy_), CURLINFO_RESPONSE_CODE, &code);
        // An interim 1xx answer is followed by the real one.
        if (code >= 200) {
            post->status_ = code;
            post->headersDone_ = true;
        }
    }
    return size * count;
}

}  // namespace ts::ai

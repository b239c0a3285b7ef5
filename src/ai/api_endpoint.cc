#include "ai/api_endpoint.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#ifndef TESSARINDO_API_BASE_URL
#define TESSARINDO_API_BASE_URL "https://api.anthropic.com"
#endif

namespace ts::ai {
namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

bool isLoopbackHost(std::string host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

const char* defaultApiBaseUrl() { return TESSARINDO_API_BASE_URL; }

Endpoint messagesEndpoint(const std::string& baseUrl) {
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    if (!url) throw std::runtime_error("out of memory");
    if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, baseUrl.c_str(), 0); rc != CURLUE_OK)
        throw std::runtime_error("invalid API address: " + std::string(curl_url_strerror(rc)));
    Endpoint endpoint;
    const std::string scheme = part(url.get(), CURLUPART_SCHEME);
    endpoint.loopback = isLoopbackHost(part(url.get(), CURLUPART_HOST));
    if (scheme != "https" && !(scheme == "http" && endpoint.loopback))
        throw std::runtime_error("refusing to send the API key to " + scheme +
                                 "://" + part(url.get(), CURLUPART_HOST) + ": only HTTPS, or plain HTTP to a loopback address");
    std::string path = part(url.get(), CURLUPART_PATH);
    while (!path.empty() && path.back() == '/') path.pop_back();
    path += "/v1/messages";
    curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), 0);
    endpoint.url = part(url.get(), CURLUPART_URL);
    return endpoint;
}

}  // namespace ts::ai

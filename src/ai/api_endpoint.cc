#include "ai/api_endpoint.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

#include "ai/url_parts.h"

#ifndef TESSARINDO_API_BASE_URL
#define TESSARINDO_API_BASE_URL "https://api.anthropic.com"
#endif

namespace ts::ai {
namespace {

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
    const UrlParts url = UrlParts::parse(baseUrl);
    Endpoint endpoint;
    endpoint.loopback = isLoopbackHost(url.host);
    if (url.scheme != "https" && !(url.scheme == "http" && endpoint.loopback))
        throw std::runtime_error("refusing to send the API key to " + url.scheme + "://" + url.host +
                                 ": only HTTPS, or plain HTTP to a loopback address");
    std::string path = url.path;
    while (!path.empty() && path.back() == '/') path.pop_back();
    endpoint.url = url.withPath(path + "/v1/messages");
    return endpoint;
}

}  // namespace ts::ai

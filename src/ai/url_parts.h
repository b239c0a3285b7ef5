// A URL taken apart for the API address checks and put back together with
// another path: libcurl's URL parser (url_parts.cc), on Windows a small one
// of its own (platform/windows/url_parts.cc), as WinHTTP's only knows HTTP.
#pragma once
#include <string>

namespace ts::ai {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // an IPv6 address in its brackets
    std::string path;

    // Throws std::runtime_error("invalid API address: ...") for a URL that
    // cannot be parsed.
    static UrlParts parse(const std::string& url);
    // The whole URL with `newPath` for its path.
    std::string withPath(const std::string& newPath) const;

    std::string source;  // the URL as parsed
};

}  // namespace ts::ai

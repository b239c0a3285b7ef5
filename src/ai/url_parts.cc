/*
 * Wraps libcurl's URL interface behind UrlParts. parsed creates a handle owned by a unique_ptr
 * that releases it through the library's cleanup. part copies one component into a std::string and
 * frees libcurl's copy. withPath reparses the stored source instead of keeping a handle alive.
 */
#include "ai/url_parts.h"

#include "ai/curl_library.h"

#include <memory>
#include <stdexcept>

namespace ts::ai {
namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curlLibrary().url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

Url parsed(const std::string& text) {
    const CurlLibrary& curl = curlLibrary();
    Url url(curl.url());
    // A null handle from the library is reported as an exception.
    if (!url) throw std::runtime_error("out of memory");
    if (CURLUcode rc = curl.url_set(url.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
        throw std::runtime_error("invalid API address: " + std::string(curl.url_strerror(rc)));
    return url;
}

std::string part(CURLU* url, CURLUPart which) {
    const CurlLibrary& curl = curlLibrary();
    char* text = nullptr;
    // A missing or unreadable component gives an empty string, not an error.
    if (curl.url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl.free(text);
    return out;
}

}  // namespace

UrlParts UrlParts::parse(const std::string& text) {
    const Url url = parsed(text);
    return {part(url.get(), CURLUPART_SCHEME), part(url.get(), CURLUPART_HOST), part(url.get(), CURLUPART_PATH), text};
}

std::string UrlParts::withPath(const std::string& newPath) const {
    // Works from the stored source, so one UrlParts can produce any number of paths.
    const Url url = parsed(source);
    curlLibrary().url_set(url.get(), CURLUPART_PATH, newPath.c_str(), 0);
    return part(url.get(), CURLUPART_URL);
}

}  // namespace ts::ai

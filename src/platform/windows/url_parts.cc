// URL parts on Windows: scheme "://" [user "@"] host [":" port] path
// ["?" query] ["#" fragment], enough for the API's base address.
#include "ai/url_parts.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ts::ai {
namespace {

[[noreturn]] void invalid(const std::string& why) { throw std::runtime_error("invalid API address: " + why); }

struct Pieces {
    std::string scheme, authority, host, path, query;
};

Pieces split(const std::string& text) {
    // A space, DEL or any control character anywhere rejects the whole text before the scheme is
    // examined.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) invalid("Malformed input to a URL function");
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        invalid("Bad scheme");
    Pieces p;
    p.scheme = text.substr(0, colon);
    for (char& c : p.scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') invalid("Bad scheme");
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string rest = text.substr(colon + 3);
    // The authority runs to the first slash, question mark or hash, or to the end of the text.
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    p.authority = rest.substr(0, end);
    const std::string tail = rest.substr(end);
    const std::size_t pathEnd = std::min(tail.find_first_of("?#"), tail.size());
    p.path = tail.substr(0, pathEnd);
    if (p.path.empty()) p.path = "/";
    const std::size_t queryEnd = std::min(tail.find('#'), tail.size());
    if (pathEnd < queryEnd) p.query = tail.substr(pathEnd, queryEnd - pathEnd);

    // The last at sign ends the user part, so an earlier one stays in the user part and does not
    // split the host.
    const std::size_t at = p.authority.rfind('@');
    const std::string hostPort = at == std::string::npos ? p.authority : p.authority.substr(at + 1);
    // A bracketed IPv6 host keeps its brackets and drops whatever follows the closing one; any
    // other host stops at its first colon.
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string::npos) invalid("Bad IPv6 address");
        p.host = hostPort.substr(0, close + 1);
    } else {
        p.host = hostPort.substr(0, hostPort.find(':'));
    }
    if (p.host.empty()) invalid("No host part in the URL");
    return p;
}

}  // namespace

UrlParts UrlParts::parse(const std::string& text) {
    Pieces p = split(text);
    return {p.scheme, p.host, p.path, text};
}

std::string UrlParts::withPath(const std::string& newPath) const {
    // Splits the kept source again, so the result keeps user and port but no fragment, and the new
    // path goes in exactly as given.
    const Pieces p = split(source);
    return p.scheme + "://" + p.authority + newPath + p.query;
}

}  // namespace ts::ai

/*
 * Parses an absolute address in two stages: parseWebUrl cleans the text and reads the scheme,
 * handing anything but http or https back as OtherScheme, then RestParser walks the rest once,
 * left to right, through authority, path, query and fragment. Host text goes to parseHost;
 * credential, path, query and fragment characters go through appendEncoded with their part's
 * encode set. The result is one filled WebUrl or the first UrlError met, and href writes the parts
 * back with separators only for parts that are present.
 */
#include "browser/web_url.h"

#include <cctype>
#include <vector>

#include "browser/percent_encoding.h"
#include "browser/url_host.h"

namespace ts::browser {
namespace {

const UrlError kEmptyHost{"empty host"};
const UrlError kBadPort{"invalid port number"};

bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Leading and trailing controls and spaces go; tabs and newlines anywhere go.
std::string clean(std::string_view input) {
    std::size_t begin = 0, end = input.size();
    while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20) --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        if (input[i] != '\t' && input[i] != '\n' && input[i] != '\r') out += input[i];
    return out;
}

// Only `text` is folded, so `lower` must already be lower case.
bool equalsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    return true;
}

bool isSingleDot(std::string_view s) { return s == "." || equalsLower(s, "%2e"); }

bool isDoubleDot(std::string_view s) {
    return s == ".." || equalsLower(s, ".%2e") || equalsLower(s, "%2e.") || equalsLower(s, "%2e%2e");
}

// Everything after "scheme:" of an http or https address.
class RestParser {
public:
    // `scheme` is "http" or "https" here, so anything but "http" gets 443; `rest_` views the
    // caller's text, which must outlive parse().
    RestParser(std::string scheme, std::string_view rest) : rest_(rest) {
        url_.scheme = std::move(scheme);
        defaultPort_ = url_.scheme == "http" ? 80 : 443;
    }

    UrlParse parse() {
        std::size_t p = 0;
        while (p < rest_.size() && isSlash(rest_[p])) ++p;  // any number of slashes, either way
        // Example: "//user@host:8080/a?q" gives the authority "user@host:8080"; "http:host" with
        // no slashes still reads "host".
        const std::size_t authorityEnd = findAuthorityEnd(p);
        if (auto error = parseAuthority(rest_.substr(p, authorityEnd - p))) return *error;
        parsePathQueryFragment(authorityEnd);
        return url_;
    }

private:
    static bool isSlash(char c) { return c == '/' || c == '\\'; }

    std::size_t findAuthorityEnd(std::size_t from) const {
        std::size_t p = from;
        while (p < rest_.size() && !isSlash(rest_[p]) && rest_[p] != '?' && rest_[p] != '#') ++p;
        return p;
    }

    std::optional<UrlError> parseAuthority(std::string_view authority) {
        // The last "@" ends the credentials; earlier ones belong to them.
        const std::size_t at = authority.rfind('@');
        std::string_view hostPort = authority;
        // Example: "a@b@host" gives credentials "a@b" and host "host"; a trailing "@" leaves no
        // host and fails.
        if (at != std::string_view::npos) {
            parseCredentials(authority.substr(0, at));
            hostPort = authority.substr(at + 1);
            if (hostPort.empty()) return kEmptyHost;
        }
        // A ":" inside brackets is part of an IPv6 address.
        std::size_t colon = std::string_view::npos;
        bool inBrackets = false;
        // Example: in "[::1]:8080" the port colon is found at index 5, after the bracket closes.
        for (std::size_t i = 0; i < hostPort.size(); ++i) {
            if (hostPort[i] == '[') inBrackets = true;
            else if (hostPort[i] == ']') inBrackets = false;
            else if (hostPort[i] == ':' && !inBrackets) {
                colon = i;
                break;
            }
        }
        const std::string_view hostText = hostPort.substr(0, colon);
        if (hostText.empty()) return kEmptyHost;
        auto host = parseHost(hostText);
        if (auto* error = std::get_if<HostError>(&host)) return UrlError{error->reason};
        url_.host = std::get<std::string>(host);
        // "host:" passes an empty port text, which is accepted with no port.
        if (colon != std::string_view::npos) return parsePort(hostPort.substr(colon + 1));
        return std::nullopt;
    }

    void parseCredentials(std::string_view credentials) {
        // Only the first colon switches to the password: "a:b:c" sends "a" to the username and
        // "b:c" through the password encoding.
        bool passwordStarted = false;
        for (char c : credentials) {
            if (c == ':' && !passwordStarted) {
                passwordStarted = true;
                continue;
            }
            appendEncoded(passwordStarted ? url_.password : url_.username, static_cast<unsigned char>(c),
                          EncodeSet::Userinfo);
        }
    }

    std::optional<UrlError> parsePort(std::string_view digits) {
        if (digits.empty()) return std::nullopt;
        // Checking after each digit keeps `value` from overflowing however long the text; leading
        // zeros are allowed.
        long value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return kBadPort;
            value = value * 10 + (c - '0');
            if (value > 65535) return kBadPort;
        }
        if (value != defaultPort_) url_.port = static_cast<int>(value);
        return std::nullopt;
    }

    void parsePathQueryFragment(std::size_t p) {
        std::vector<std::string> segments;
        std::string segment;
        // The path: segments split at either slash, dot segments resolved.
        if (p < rest_.size() && isSlash(rest_[p])) ++p;
        while (true) {
            const bool end = p >= rest_.size() || rest_[p] == '?' || rest_[p] == '#';
            if (end || isSlash(rest_[p])) {
                const bool slash = !end;
                // A ".." drops the previous segment; ending the path, it adds an empty one for a
                // trailing slash. Example: "/a/b/.." gives "/a/", "/a/../b" gives "/b".
                if (isDoubleDot(segment)) {
                    if (!segments.empty()) segments.pop_back();
                    if (!slash) segments.emplace_back();
                } else if (isSingleDot(segment)) {
                    // Likewise "/a/." gives "/a/".
                    if (!slash) segments.emplace_back();
                } else {
                    segments.push_back(segment);
                }
                segment.clear();
                if (end) break;
            } else {
                appendEncoded(segment, static_cast<unsigned char>(rest_[p]), EncodeSet::Path);
            }
            ++p;
        }
        for (const auto& s : segments) url_.path += "/" + s;
        if (url_.path.empty()) url_.path = "/";

        if (p < rest_.size() && rest_[p] == '?') {
            // A bare "?" still leaves a present, empty query, which href writes back as "?".
            url_.query.emplace();
            for (++p; p < rest_.size() && rest_[p] != '#'; ++p)
                appendEncoded(*url_.query, static_cast<unsigned char>(rest_[p]), EncodeSet::SpecialQuery);
        }
        if (p < rest_.size() && rest_[p] == '#') {
            url_.fragment.emplace();
            for (++p; p < rest_.size(); ++p)
                appendEncoded(*url_.fragment, static_cast<unsigned char>(rest_[p]), EncodeSet::Fragment);
        }
    }

    std::string_view rest_;
    WebUrl url_;
    int defaultPort_ = 0;
};

}  // namespace

std::string WebUrl::href() const {
    std::string out = scheme + "://";
    // A password alone serialises as ":pw@" before the host.
    if (!username.empty() || !password.empty()) {
        out += username;
        if (!password.empty()) out += ":" + password;
        out += "@";
    }
    out += host;
    if (port) out += ":" + std::to_string(*port);
    out += path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

UrlParse parseWebUrl(std::string_view input) {
    const std::string text = clean(input);
    std::size_t p = 0;
    // The scheme must start with a letter, so "//example.com" and "" fail here.
    if (text.empty() || !isAlpha(text[0])) return UrlError{"relative URL without a base"};
    while (p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '+' ||
                               text[p] == '-' || text[p] == '.'))
        ++p;
    // Without a colon after the scheme characters, as in "example.com/a", the text counts as
    // relative; "localhost:8080" has one and returns OtherScheme "localhost".
    if (p >= text.size() || text[p] != ':') return UrlError{"relative URL without a base"};
    std::string scheme = text.substr(0, p);
    // Lowering first accepts "HTTPS:" and stores "https".
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return OtherScheme{scheme};
    // The view points into `text`, which lives until parse() returns within this statement.
    return RestParser(scheme, std::string_view(text).substr(p + 1)).parse();
}

}  // namespace ts::browser

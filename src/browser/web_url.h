// Parsing of absolute http and https addresses by the web's URL rules
// (WHATWG URL), giving the standard text form: scheme and host in lower
// case, default ports dropped, an empty path written as "/", dot segments
// resolved and the characters each part may not hold percent-escaped.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ts::browser {

struct WebUrl {
    std::string scheme;  // "http" or "https"
    std::string username;
    std::string password;
    std::string host;  // serialised: a domain, dotted IPv4 or [IPv6]
    std::optional<int> port;  // absent when it is the scheme's default
    std::string path;  // serialised, always begins with "/"
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // The standard text form.
    std::string href() const;
};

// Why an address did not parse, in the parser's English wording: "empty
// host", "invalid port number", "invalid domain character", "invalid
// international domain name", "invalid IPv4 address", "invalid IPv6 address",
// "relative URL without a base".
struct UrlError {
    std::string reason;
};

// A well-formed address of another scheme ("mailto:", "ftp://"): this parser
// does not take it further.
struct OtherScheme {
    std::string scheme;  // lower case
};

using UrlParse = std::variant<WebUrl, UrlError, OtherScheme>;

UrlParse parseWebUrl(std::string_view input);

}  // namespace ts::browser

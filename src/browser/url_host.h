// The host of an http or https address: a domain, an IPv4 address or a
// bracketed IPv6 address, checked and written in its standard form.
#pragma once
#include <string>
#include <string_view>
#include <variant>

namespace ts::browser {

// The failure, in the parser's English wording ("invalid IPv6 address", ...).
struct HostError {
    std::string reason;
};

// `input` is the host text as it appears in the address (percent-escapes and
// all). Returns the serialised host ("example.com", "192.168.0.1", "[::1]").
std::variant<std::string, HostError> parseHost(std::string_view input);

}  // namespace ts::browser

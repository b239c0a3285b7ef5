// Typed address text: normalised to an http or https address or refused
// with one of the known messages. An address that comes out normalises to
// itself again and parses again to the same text; the address parser alone
// gives the same guarantees for whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "browser/browser_address.h"
#include "browser/web_url.h"

namespace {
using namespace ts::browser;

// Accepts only an exact match with one of the listed parser reasons; a reason with extra text or
// different case gives false.
bool isKnownReason(std::string_view reason) {
    static constexpr std::string_view kReasons[] = {
        "empty host",          "invalid port number",   "invalid domain character",
        "invalid international domain name", "invalid IPv4 address", "invalid IPv6 address",
        "relative URL without a base",
    };
    for (std::string_view known : kReasons)
        if (reason == known) return true;
    return false;
}

bool isKnownMessage(std::string_view message) {
    // A message with this prefix counts only when the rest is exactly a known parser reason, so
    // the normaliser's wording and the reason list above must change together.
    static constexpr std::string_view kUnreadable = "URL を読めません: ";
    // These two fixed messages are accepted whole, with nothing appended.
    if (message == "URL が空です" || message == "http / https のページだけ開けます") return true;
    return message.starts_with(kUnreadable) && isKnownReason(message.substr(kUnreadable.size()));
}

// Prints both texts with explicit lengths, since a string_view need not end in a terminator, then
// traps so libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const char* what, std::string_view first, std::string_view second) {
    std::fprintf(stderr, "%s\n  first:  %.*s\n  second: %.*s\n", what, static_cast<int>(first.size()),
                 first.data(), static_cast<int>(second.size()), second.data());
    __builtin_trap();
}

// The standard text of an address parses to itself.
void checkReparses(const std::string& href) {
    // The href comes straight from the parser or normaliser, so it must be accepted again and give
    // back exactly the same text.
    const UrlParse again = parseWebUrl(href);
    const auto* url = std::get_if<WebUrl>(&again);
    if (!url) fail("standard text does not parse again", href, "");
    if (url->href() != href) fail("standard text changes when parsed again", href, url->href());
}

void checkParser(std::string_view text) {
    const UrlParse parsed = parseWebUrl(text);
    // A refusal passes once its reason is known; nothing else about the input is checked.
    if (const auto* error = std::get_if<UrlError>(&parsed)) {
        if (!isKnownReason(error->reason)) fail("unknown parser reason", text, error->reason);
        return;
    }
    if (const auto* url = std::get_if<WebUrl>(&parsed)) checkReparses(url->href());
}

void checkNormaliser(std::string_view text) {
    const auto result = normalizeBrowserUrl(text);
    if (const auto* error = std::get_if<AddressError>(&result)) {
        if (!isKnownMessage(error->message)) fail("unknown message", text, error->message);
        return;
    }
    const WebUrl& url = std::get<WebUrl>(result);
    if (url.scheme != "http" && url.scheme != "https") fail("not a web address", text, url.href());
    const std::string href = url.href();
    const auto again = normalizeBrowserUrl(href);
    const auto* second = std::get_if<WebUrl>(&again);
    if (!second) fail("normalised address is refused", text, href);
    if (second->href() != href) fail("normalising twice changes the address", href, second->href());
    checkReparses(href);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every input goes through both checks on the same raw bytes, and the first broken property
    // traps.
    checkNormaliser(text);
    checkParser(text);
    return 0;
}

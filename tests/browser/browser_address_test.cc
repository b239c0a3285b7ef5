#include "browser/browser_address.h"

#include <gtest/gtest.h>

namespace ts::browser {
namespace {

std::string answer(const std::string& text) {
    auto result = normalizeBrowserUrl(text);
    if (auto* error = std::get_if<AddressError>(&result)) return "error: " + error->message;
    return std::get<WebUrl>(result).href();
}

TEST(NormalizeBrowserUrl, TypedTextBecomesAnAddressOrASearch) {
    const std::string search = "https://www.google.com/search?q=";
    const std::pair<std::string, std::string> cases[] = {
        // Bare host names get https:// and the empty path "/".
        {"example.com", "https://example.com/"},
        {"https://example.com", "https://example.com/"},
        {"http://Example.COM:80/a/../b?x y#z", "http://example.com/b?x%20y#z"},
        {"  \u3000example.com/path\t ", "https://example.com/path"},
        {"日本.jp", "https://xn--wgv71a.jp/"},
        // Anything with a space, or without a full stop, is searched for.
        {"天気 東京", search + "%E5%A4%A9%E6%B0%97+%E6%9D%B1%E4%BA%AC"},
        {"localhost:3000", search + "localhost%3A3000"},
        {"100%", search + "100%25"},
        {"Q&A 一覧", search + "Q%26A+%E4%B8%80%E8%A6%A7"},
        {"a b.c", search + "a+b.c"},
        {"-_~*", search + "-_~%2A"},
        // Failures, with the parser's reason.
        {" \t\u3000\n", "error: URL が空です"},
        {"", "error: URL が空です"},
        {"https://exa mple.com", "error: URL を読めません: invalid domain character"},
        {"https://example.com:99999/", "error: URL を読めません: invalid port number"},
        {"https://", "error: URL を読めません: empty host"},
        {"http://[::1", "error: URL を読めません: invalid IPv6 address"},
        {"http://1.2.3.256/", "error: URL を読めません: invalid IPv4 address"},
        {"https://xn--tešla.com/", "error: URL を読めません: invalid international domain name"},
        {"https://a\u200d.com/", "error: URL を読めません: invalid international domain name"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(answer(text), expected) << text;
}

TEST(NormalizeBrowserUrl, CapitalSchemeIsNotAPrefix) {
    // "HTTPS://host.com" is neither http:// nor https:// in lower case, has a
    // full stop and no space: https:// goes in front, and the "HTTPS:" part
    // becomes the host, with the rest as the path.
    EXPECT_EQ(answer("HTTPS://host.com"), "https://https//host.com");
}

}  // namespace
}  // namespace ts::browser

/*
 * Builds the pane's address from typed text. normalizeBrowserUrl trims the input and picks one of
 * three forms. It then checks the result with parseWebUrl, turning parse failures and non-web
 * schemes into messages for the user. searchAddress percent-encodes the query one byte at a time.
 */
#include "browser/browser_address.h"

#include "browser/web_addresses.h"
#include "core/unicode_space.h"

namespace ts::browser {

std::string searchAddress(std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = std::string(searchPage()) + "?q=";
    for (unsigned char c : query) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // Writes the high nibble, then the low nibble, so byte 0xE3 becomes "%E3".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::variant<WebUrl, AddressError> normalizeBrowserUrl(std::string_view input) {
    const std::string text(trimWhiteSpace(input));
    if (text.empty()) return AddressError{"URL が空です"};
    std::string address;
    if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0)
        address = text;
    else if (text.find(' ') == std::string::npos && text.find('.') != std::string::npos)
        address = "https://" + text;
    else
        address = searchAddress(text);

    UrlParse parsed = parseWebUrl(address);
    if (auto* error = std::get_if<UrlError>(&parsed)) return AddressError{"URL を読めません: " + error->reason};
    if (std::holds_alternative<OtherScheme>(parsed)) return AddressError{"http / https のページだけ開けます"};
    return std::get<WebUrl>(std::move(parsed));
}

}  // namespace ts::browser

#include "browser/domain_to_ascii.h"

#include <algorithm>
#include <cctype>

#include "browser/idna_to_ascii.h"

namespace ts::browser {
namespace {

// An ASCII name is only lower-cased: like the web engines, the URL rules no
// longer check its "xn--" labels as Punycode.
bool isAscii(std::string_view domain) {
    for (unsigned char c : domain)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> domainToAscii(std::string_view domain) {
    if (isAscii(domain)) {
        std::string out(domain);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        if (out.empty()) return std::nullopt;
        return out;
    }
    return idnaToAscii(domain);
}

}  // namespace ts::browser

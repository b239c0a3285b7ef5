// A host name's ASCII form through UTS #46 with the settings web engines use:
// non-transitional processing, bidi and joiner checks, no STD3 rules, hyphen
// and DNS length checks off. A name that is already ASCII is only
// lower-cased.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts::browser {

// The lower-case ASCII form of `domain` (UTF-8), or nothing when the name is
// not a valid international domain name or comes out empty.
std::optional<std::string> domainToAscii(std::string_view domain);

}  // namespace ts::browser

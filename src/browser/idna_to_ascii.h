// UTS #46 ToASCII of a host name that holds non-ASCII characters, with the
// settings of domain_to_ascii.h: through ICU (idna_to_ascii.cc), on Windows
// through the system's IdnToAscii (platform/windows/idna_to_ascii.cc).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts::browser {

// The ASCII form of `domain` (UTF-8), or nothing when it is not a valid
// international domain name or comes out empty.
std::optional<std::string> idnaToAscii(std::string_view domain);

}  // namespace ts::browser

// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4),
// no line breaks. Decoding is strict: anything that is not exactly such a
// text, including non-zero bits after the last whole byte, is refused.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts {

std::string base64Encode(std::string_view bytes);

// Nothing when the text is not strict base64.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace ts

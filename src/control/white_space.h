// Trimming by the Unicode White_Space property, on UTF-8 text.
#pragma once
#include <string_view>

namespace ts {

// `text` without leading and trailing White_Space characters (U+0009-U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000). Bytes that are not valid UTF-8 are never trimmed.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace ts

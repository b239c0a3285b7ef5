// White space as the back end understands it: the Unicode White_Space
// property (U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000), on UTF-8 text. An ill-formed
// byte counts as a character that is not white space.
#pragma once
#include <string_view>

namespace ts {

bool isWhiteSpace(char32_t c);

// `text` without White_Space at either end.
std::string_view trimWhiteSpace(std::string_view text);

// The first run of characters that are not White_Space; empty when none.
std::string_view firstWord(std::string_view text);

// True when `text` holds nothing but White_Space (or nothing at all).
bool isAllWhiteSpace(std::string_view text);

}  // namespace ts

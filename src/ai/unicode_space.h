// White space as the back end understands it: the Unicode White_Space
// property (U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000), on UTF-8 text.
#pragma once
#include <string_view>

namespace ts::ai {

bool isUnicodeSpace(char32_t c);

// `text` without White_Space at either end.
std::string_view trimUnicodeSpace(std::string_view text);

// The first run of characters that are not White_Space; empty when none.
std::string_view firstWord(std::string_view text);

}  // namespace ts::ai

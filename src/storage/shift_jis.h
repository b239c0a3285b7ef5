// Shift_JIS text as Windows writes it (code page 932), common in Japanese
// text files that come from elsewhere.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts {

// The text as UTF-8 when every byte sequence is a character of code page
// 932; none when any is not (the bytes are then some other encoding).
std::optional<std::string> decodeShiftJis(std::string_view bytes);

}  // namespace ts

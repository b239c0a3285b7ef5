// Plain (unquoted) scalars: what one means when read, and which strings can
// be written as one without any reader taking them for something else.
#pragma once
#include <string>
#include <string_view>

#include "core/json.h"

namespace ts {

// The YAML 1.2 core schema: null (~, null, empty), booleans (true, false in
// three spellings), integers (decimal, 0o octal, 0x hex), floats (with .inf
// and .nan); anything else is the string itself. An integer too large for 64
// bits becomes a float, as in JSON.
Json resolvePlainScalar(const std::string& text);

// True when a string may be written unquoted: it cannot be read as another
// type under YAML 1.2 or YAML 1.1 rules (booleans like yes/off/y in any case,
// null forms, numbers in any base or with "_", sexagesimal 15:00, dates and
// timestamps), does not start with an indicator or blank, does not end with a
// blank or ":", holds no ": " or " #", and needs no escape. The text must be valid UTF-8.
bool canWritePlain(std::string_view text);

// True for characters a YAML file must not hold as they are, or that some
// reader takes as a line break: C0 and C1 controls, DEL, U+2028, U+2029,
// U+FEFF, U+FFFE and U+FFFF. Strings with any of these are written escaped.
bool needsEscape(char32_t c);

// True when valid UTF-8 text holds any character for which needsEscape() is true.
bool hasCharacterToEscape(std::string_view text);

}  // namespace ts

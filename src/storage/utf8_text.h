// UTF-8 checks for text that comes from files and file names.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace ts {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The bytes as text, each ill-formed sequence replaced by U+FFFD.
std::string lossyUtf8(std::string_view bytes);

// A path as text for the document, unrepresentable bytes as U+FFFD.
inline std::string pathText(const std::filesystem::path& path) { return lossyUtf8(path.native()); }

// The Unicode White_Space property.
bool isWhiteSpace(char32_t c);

// True when valid UTF-8 text holds nothing but Unicode White_Space characters.
bool isAllWhiteSpace(std::string_view text);

// Decodes the code point at `pos` of valid UTF-8 text and moves `pos` past it.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace ts

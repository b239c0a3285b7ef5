// Paths to and from the program's UTF-8 text. On Linux a path is its bytes
// and passes through unchanged; on Windows it is UTF-16, and std::filesystem's
// own narrow conversion would read the bytes in the ANSI code page.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace ts {

#ifdef _WIN32
std::filesystem::path pathFromUtf8(std::string_view text);
// Unpaired surrogates read as U+FFFD.
std::string utf8FromPath(const std::filesystem::path& path);
#else
inline std::filesystem::path pathFromUtf8(std::string_view text) { return std::filesystem::path(text); }
// Bytes that are not UTF-8 read as U+FFFD.
inline std::string utf8FromPath(const std::filesystem::path& path) { return decodeUtf8Lossy(path.native()); }
#endif

}  // namespace ts

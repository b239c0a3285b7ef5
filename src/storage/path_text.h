// A path as text for the document.
#pragma once
#include <filesystem>
#include <string>

#include "core/utf8.h"

namespace ts {

// Bytes that are not UTF-8 read as U+FFFD.
inline std::string pathText(const std::filesystem::path& path) { return decodeUtf8Lossy(path.native()); }

}  // namespace ts

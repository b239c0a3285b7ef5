// A path as text for the document.
#pragma once
#include <filesystem>
#include <string>

#include "core/utf8_path.h"

namespace ts {

// Whatever is not valid text reads as U+FFFD.
inline std::string pathText(const std::filesystem::path& path) { return utf8FromPath(path); }

}  // namespace ts

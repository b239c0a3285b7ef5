/*
 * Converts between the program's UTF-8 text and native wide paths through the win_text converters.
 */
#include "core/utf8_path.h"

#include "platform/windows/win_text.h"

namespace ts {

std::filesystem::path pathFromUtf8(std::string_view text) { return std::filesystem::path(win::toWide(text)); }

std::string utf8FromPath(const std::filesystem::path& path) { return win::toUtf8(path.native()); }

}  // namespace ts

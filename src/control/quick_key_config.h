// The quick-input shortcut the user chose, as stored in the settings.
#pragma once
#include <filesystem>
#include <string>

namespace ts {

inline constexpr const char* kDefaultQuickKey = "Ctrl+Shift+N";

// `quickKey` of baseDir/config.yaml, exactly as stored (untrimmed), when the
// file reads and parses, holds a mapping, and the value is text that is not
// blank once trimmed. kDefaultQuickKey in every other case; nothing is
// reported.
std::string readQuickKey(const std::filesystem::path& baseDir);

}  // namespace ts

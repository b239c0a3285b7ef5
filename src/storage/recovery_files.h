// Text that could not be saved where it belongs (the data folder full or
// read only when the program quit) is kept in a recovery folder outside the
// data folder, one file per page: "board-{id}-{stamp}.md" holding exactly
// the page's text, written atomically. The next start offers it back and
// then discards the file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/json.h"

namespace ts {

// Writes `content` as a new recovery file for page `id`; answers its name.
// Throws CommandError with the system message.
std::string saveRecoveryFile(const std::filesystem::path& dir, std::uint32_t id, const std::string& content);

// Every recovery file as {file, id, content}, oldest first; [] when there is
// no folder. Files that are not the program's own or cannot be read as
// UTF-8 are left out (and left alone).
Json loadRecoveryFiles(const std::filesystem::path& dir);

// Removes one recovery file by the name loadRecoveryFiles gave; a missing
// file is not an error. Throws CommandError "復元ファイルの名前ではありません"
// for any other name.
void discardRecoveryFile(const std::filesystem::path& dir, const std::string& name);

inline constexpr const char* kNotRecoveryName = "復元ファイルの名前ではありません";

}  // namespace ts

// What could not be saved where it belongs (the data folder full or read
// only when the program quit) is kept in a recovery folder outside the data
// folder, written atomically:
// - page text as "board-{id}-{stamp}.md", holding exactly the page's text;
// - the task list as "tasks-{stamp}.yaml", a mapping of `tasks` (the list as
//   it was here) and `base` (the list the file held as far as the program
//   knew), so that the next start can merge it with whatever the file holds
//   by then.
// The stamp is the UTC time, "-{n}" added for a second file in one second.
// The next start offers it back and then discards the file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/json.h"

namespace ts {

// Writes a new recovery file; answers its name. Throws CommandError with
// the system message.
std::string saveRecoveryPage(const std::filesystem::path& dir, std::uint32_t id, const std::string& content);
std::string saveRecoveryTasks(const std::filesystem::path& dir, const Json& tasks, const Json& base);

// Every recovery file, oldest first: {file, id, content} for a page,
// {file, tasks, base} for the task list; [] when there is no folder. Files
// that are not the program's own or cannot be read are left out (and left
// alone).
Json loadRecoveryFiles(const std::filesystem::path& dir);

// Removes one recovery file by the name loadRecoveryFiles gave; a missing
// file is not an error. Throws CommandError "復元ファイルの名前ではありません"
// for any other name.
void discardRecoveryFile(const std::filesystem::path& dir, const std::string& name);

inline constexpr const char* kNotRecoveryName = "復元ファイルの名前ではありません";

}  // namespace ts

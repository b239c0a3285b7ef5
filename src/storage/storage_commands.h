// The document commands: memo pages (load_boards, save_board, delete_board,
// trash_board), the four YAML documents (load_/save_ tasks, config,
// memo_index, ai_sessions), the sync engine's conflict copies of the memo
// index (load_index_copies, trash_index_copy) and get_data_dir. Each resolves the base and data
// directories afresh through `baseDir` and config.yaml.
//
// The save commands take an optional `expected` argument (unchanged_check.h).
// Every write and deletion is told to `known` (when given), so that the
// watcher can tell the program's own writes from other programs' changes.
#pragma once
#include <filesystem>
#include <functional>

#include "core/command_registry.h"
#include "storage/known_files.h"

namespace ts {

void registerStorageCommands(CommandRegistry& registry, std::function<std::filesystem::path()> baseDir,
                             KnownFiles* known = nullptr);

}  // namespace ts

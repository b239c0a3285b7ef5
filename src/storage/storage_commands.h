// The twelve document commands: memo pages (load_boards, save_board,
// delete_board), the four YAML documents (load_/save_ tasks, config,
// memo_index, ai_sessions) and get_data_dir. Each resolves the base and data
// directories afresh through `baseDir` and config.yaml.
#pragma once
#include <filesystem>
#include <functional>

#include "core/command_registry.h"

namespace ts {

void registerStorageCommands(CommandRegistry& registry, std::function<std::filesystem::path()> baseDir);

}  // namespace ts

// The recovery commands (recovery_files.h): save_recovery {id, content}
// answers the file name, load_recovery answers [{file, id, content}],
// discard_recovery {file} answers null. The folder is `stateDir` + "/recovery".
#pragma once
#include <filesystem>
#include <functional>

#include "core/command_registry.h"

namespace ts {

void registerRecoveryCommands(CommandRegistry& registry, std::function<std::filesystem::path()> stateDir);

}  // namespace ts

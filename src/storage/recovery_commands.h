// The recovery commands (recovery_files.h): save_recovery {id, content} and
// save_task_recovery {tasks, base} answer the file name, load_recovery
// answers [{file, id, content} or {file, tasks, base}], discard_recovery
// {file} answers null. The folder is `stateDir` + "/recovery".
#pragma once
#include <filesystem>
#include <functional>

#include "core/command_registry.h"

namespace ts {

void registerRecoveryCommands(CommandRegistry& registry, std::function<std::filesystem::path()> stateDir);

}  // namespace ts

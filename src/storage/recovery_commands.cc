/*
 * Registers the four recovery commands, each a thin wrapper over recovery_files.h. The folder is
 * recomputed through `stateDir` on every call, so each command uses whatever state folder is
 * current at that moment.
 */
#include "storage/recovery_commands.h"

#include "storage/recovery_files.h"

namespace ts {

void registerRecoveryCommands(CommandRegistry& registry, std::function<std::filesystem::path()> stateDir) {
    auto dir = [stateDir] { return stateDir() / "recovery"; };
    registry.add({"save_recovery", {{"id", ArgType::Id}, {"content", ArgType::String}}, Runs::UI, [dir](const Args& a) {
                      return Json(saveRecoveryPage(dir(), a.id("id"), a.str("content")));
                  }});
    registry.add({"save_task_recovery", {{"tasks", ArgType::Any}, {"base", ArgType::Any}}, Runs::UI, [dir](const Args& a) {
                      return Json(saveRecoveryTasks(dir(), a.value("tasks"), a.value("base")));
                  }});
    // Takes no arguments and answers the JSON array straight from loadRecoveryFiles.
    registry.add({"load_recovery", {}, Runs::UI, [dir](const Args&) { return loadRecoveryFiles(dir()); }});
    registry.add({"discard_recovery", {{"file", ArgType::String}}, Runs::UI, [dir](const Args& a) {
                      discardRecoveryFile(dir(), a.str("file"));
                      return Json();
                  }});
}

}  // namespace ts

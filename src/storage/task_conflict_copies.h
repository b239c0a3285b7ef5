// A sync engine's conflict copy of tasks.yaml ("tasks.sync-conflict-….yaml")
// holds the task list of the machine that lost the race. Its tasks that
// tasks.yaml lacks (by id) are added to the end of tasks.yaml, then the copy
// goes to the trash folder (photos/_deleted), never deleted.
#pragma once
#include <filesystem>

namespace ts {

// Absorbs every conflict copy of tasks.yaml in the data folder; answers
// whether tasks.yaml was written. A copy or a tasks.yaml that does not read
// as a task list stays as it is. Throws nothing.
bool absorbTaskConflictCopies(const std::filesystem::path& dataDir);

}  // namespace ts

/*
 * Merges the sync engine's conflict copies of tasks.yaml into it. The data folder is scanned, each
 * copy is merged by task id under a hash check, and the copy is then moved to the photo trash.
 */
#include "storage/task_conflict_copies.h"

#include <set>
#include <string>

#include "core/command_error.h"
#include "storage/document_file.h"
#include "storage/file_ops.h"
#include "storage/sync_conflict_name.h"
#include "storage/trash.h"
#include "storage/unchanged_check.h"
#include "storage/yaml_document.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

std::set<std::string> taskIds(const Json& list) {
    std::set<std::string> ids;
    for (const Json& task : list)
        if (task.is_object() && task.contains("id") && task["id"].is_string()) ids.insert(task["id"].get<std::string>());
    return ids;
}

// One copy: answers whether tasks.yaml was written.
bool absorb(const fs::path& tasksFile, const fs::path& copy, const fs::path& trashDir) {
    const Json theirs = loadYamlDocument(copy, Json::array());
    ReadDocument read = readYamlDocument(tasksFile, Json::array());
    Json& mine = read.value;
    // If either side is not a list, this returns before the move, so the copy stays in place.
    if (!theirs.is_array() || !mine.is_array()) return false;
    std::set<std::string> known = taskIds(mine);
    bool added = false;
    for (const Json& task : theirs) {
        if (!task.is_object() || !task.contains("id") || !task["id"].is_string()) continue;
        // Inserting into `known` also drops a second task with the same id within the copy.
        if (!known.insert(task["id"].get<std::string>()).second) continue;
        mine.push_back(task);
        added = true;
    }
    // A change of tasks.yaml since it was read leaves the copy for the next round.
    if (added) writeIfHashMatches(tasksFile, toYaml(mine), read.hash);
    moveToTrash(copy, trashDir, copy.filename().string());
    return added;
}

}  // namespace

bool absorbTaskConflictCopies(const fs::path& dataDir) {
    bool written = false;
    try {
        for (const DirEntry& entry : listFolder(dataDir)) {
            const auto copy = conflictCopyOf(entry.name);
            if (!copy || copy->original != "tasks.yaml" || !entry.regularFile) continue;
            try {
                // absorb comes first in the `||` so it runs for every copy; written first would
                // skip absorb once written is true.
                written = absorb(dataDir / "tasks.yaml", dataDir / entry.name, dataDir / "photos" / "_deleted") || written;
            } catch (const CommandError&) {
                // Unreadable or not YAML: left where it is for the user.
            }
        }
    } catch (const CommandError&) {
    }
    return written;
}

}  // namespace ts

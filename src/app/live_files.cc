/*
 * Turns watcher reports into "data:changed" events. start records the watcher, watches the
 * resolved folders, and absorbs conflict copies already present. Each later report is classified
 * against the current folders, and may re-resolve and rewatch them. A report is dropped unless
 * KnownFiles says its content differs from what was last written or reported. Reports that arrive
 * before start are ignored.
 */
#include "app/live_files.h"

#include <optional>
#include <string>

#include "core/command_error.h"
#include "storage/data_change.h"
#include "storage/file_ops.h"
#include "storage/task_conflict_copies.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

constexpr const char* kEvent = "data:changed";

// The file's bytes; nothing when it is not there. A photo is only looked at
// for presence.
std::optional<std::string> contentOf(const fs::path& file, bool presenceOnly) {
    // A missing file is nullopt, which stays distinct from the empty string used for present
    // photos and unreadable files.
    if (!pathExists(file)) return std::nullopt;
    if (presenceOnly) return std::string();
    try {
        return readFile(file);
    } catch (const CommandError&) {
        // An unreadable file counts as present with empty content instead of ending the report.
        return std::string();
    }
}

}  // namespace

LiveFiles::LiveFiles(std::function<fs::path()> baseDir, KnownFiles& known, EventSink& events)
    : baseDir_(std::move(baseDir)), known_(known), events_(events) {}

void LiveFiles::start(FileWatcher& watcher) {
    watcher_ = &watcher;
    watchFolders();
    // Conflict copies found at start are absorbed once, and a resulting tasks.yaml change goes
    // through the normal report path.
    if (absorbTaskConflictCopies(dirs_.data)) changed(dirs_.data / "tasks.yaml");
}

void LiveFiles::watchFolders() {
    const StorageDirs dirs = StorageDirs::resolve(baseDir_);
    // If either folder moved, every old watch is dropped before the new ones are added.
    if (dirs.data != dirs_.data || dirs.base != dirs_.base) watcher_->unwatchAll();
    dirs_ = dirs;
    const fs::path photos = dirs_.data / "photos";
    for (const fs::path& dir : {dirs_.base, dirs_.data, dirs_.data / "boards", photos}) watcher_->watch(dir);
    try {
        for (const DirEntry& entry : listFolder(photos))
            if (entry.name.rfind("memo-", 0) == 0) watcher_->watch(photos / entry.name);
    } catch (const CommandError&) {
        // No photos yet: the folder is watched once it is reported created.
    }
}

void LiveFiles::changed(const fs::path& file) {
    if (!watcher_) return;
    ChangedFile what = classifyChangedFile(dirs_, file);
    if (what.folder) watchFolders();
    if (what.tasksCopy) {
        // Absorbing rewrites tasks.yaml, so its change is reported through the same path, where
        // KnownFiles still filters it.
        if (absorbTaskConflictCopies(dirs_.data)) changed(dirs_.data / "tasks.yaml");
        return;
    }
    if (!what.change) return;
    const auto content = contentOf(file, what.photo);
    // The report is dropped when the content matches what was last written or reported.
    if (!known_.changed(file, content)) return;
    // The data folder may have moved with config.yaml.
    if (what.change->kind == "config") watchFolders();
    events_.emit(kEvent, what.change->payload());
}

}  // namespace ts

// The stored files kept live: the data folder is watched, and a change that
// the program did not write itself reaches every document as the event
// "data:changed" with the payload {kind, id?} (storage/data_change.h). A
// report whose file holds what the program last wrote (or last reported) is
// dropped here. Conflict copies of tasks.yaml are absorbed as they arrive
// and at start (storage/task_conflict_copies.h).
//
// Threading: the UI thread, like the watcher's reports.
#pragma once
#include <filesystem>
#include <functional>

#include "core/events.h"
#include "platform/file_watcher.h"
#include "storage/data_dir.h"
#include "storage/known_files.h"

namespace ts {

class LiveFiles {
public:
    LiveFiles(std::function<std::filesystem::path()> baseDir, KnownFiles& known, EventSink& events);

    // Watches the base folder, the data folder, boards, photos and every
    // page's photo folder with `watcher` (which must outlive this), and
    // absorbs the conflict copies of tasks.yaml already there.
    void start(FileWatcher& watcher);

    // One report of the watcher.
    void changed(const std::filesystem::path& file);

private:
    void watchFolders();

    std::function<std::filesystem::path()> baseDir_;
    KnownFiles& known_;
    EventSink& events_;
    FileWatcher* watcher_ = nullptr;
    StorageDirs dirs_;
};

}  // namespace ts

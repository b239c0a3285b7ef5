// A file watcher for tests: remembers what it watches and reports what the
// test says changed.
#pragma once
#include <set>
#include <utility>

#include "platform/file_watcher.h"

namespace ts {

class FakeFileWatcher : public FileWatcher {
public:
    explicit FakeFileWatcher(Report report) : report_(std::move(report)) {}

    void watch(const std::filesystem::path& dir) override { watched.insert(dir); }
    void unwatchAll() override { watched.clear(); }

    // Reports `file` when its folder is watched, as the real monitor would.
    void changed(const std::filesystem::path& file) {
        if (watched.count(file.parent_path())) report_(file);
    }

    std::set<std::filesystem::path> watched;

private:
    Report report_;
};

}  // namespace ts

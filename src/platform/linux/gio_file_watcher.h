// The file watcher on GIO's directory monitors (inotify on Linux).
#pragma once
#include <map>

#include "platform/file_watcher.h"

typedef struct _GFileMonitor GFileMonitor;

namespace ts {

class GioFileWatcher : public FileWatcher {
public:
    // Reports arrive on the thread-default main context of the caller.
    explicit GioFileWatcher(Report report);
    ~GioFileWatcher() override;
    GioFileWatcher(const GioFileWatcher&) = delete;
    GioFileWatcher& operator=(const GioFileWatcher&) = delete;

    void watch(const std::filesystem::path& dir) override;
    void unwatchAll() override;

private:
    Report report_;
    std::map<std::filesystem::path, GFileMonitor*> monitors_;
};

}  // namespace ts

// Telling the program that a file in a watched folder changed.
//
// The desktop's file monitor does the watching (inotify underneath on
// Linux): nothing polls, and nothing runs while no file changes. A report
// names the file and nothing else: whoever listens reads the file itself.
//
// Threading: watch, unwatchAll and the report all run on the UI thread.
#pragma once
#include <filesystem>
#include <functional>

namespace ts {

class FileWatcher {
public:
    using Report = std::function<void(const std::filesystem::path& file)>;

    virtual ~FileWatcher() = default;

    // Reports every file of `dir` (not of its subfolders) that is created,
    // written and closed, removed, or renamed in or out; a rename reports
    // both names. A folder that cannot be watched is silently skipped.
    virtual void watch(const std::filesystem::path& dir) = 0;
    // Stops watching every folder.
    virtual void unwatchAll() = 0;
};

}  // namespace ts

#include "core/temp_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_file_name.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// A write holds its lock from a moment after creating the file; the quiet
// time covers that moment many times over, and clocks of network shares.
constexpr time_t kQuietSeconds = 60;
// Where locks cannot be taken, a leftover must be much older to be sure.
constexpr time_t kQuietSecondsWithoutLocks = 3600;

bool quietFor(const struct stat& st, time_t seconds) { return st.st_mtime + seconds <= std::time(nullptr); }

void removeIfAbandoned(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    bool abandoned = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     quietFor(st, kQuietSeconds);
    if (abandoned && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        abandoned = errno != EWOULDBLOCK && quietFor(st, kQuietSecondsWithoutLocks);
    // Still the same file under that name, not one that replaced it meanwhile.
    struct stat now {};
    if (abandoned && ::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        (void)::unlinkat(dirFd, name, 0);
    ::close(fd);  // releases the lock only after the name is gone
}

void removeMatching(const fs::path& dir, const std::function<bool(std::string_view)>& isTarget) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!handle) return;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(handle.get())) {
        const auto target = tempNameTarget(entry->d_name);
        if (target && isTarget(*target)) found.emplace_back(entry->d_name);
    }
    for (const std::string& name : found) removeIfAbandoned(::dirfd(handle.get()), name.c_str());
}

}  // namespace

void removeTempLeftovers(const fs::path& target) {
    const std::string targetName = target.filename().string();
    if (targetName.empty()) return;
    const std::string_view held = std::string_view(targetName).substr(0, kTempNameTargetBytes);
    removeMatching(target.parent_path(), [&](std::string_view name) { return name == held; });
}

void removeTempLeftoversIn(const fs::path& dir, const std::function<bool(std::string_view)>& isTarget) {
    removeMatching(dir, isTarget);
}

}  // namespace ts

#include "storage/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "storage/file_ops.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

void copyFile(const fs::path& from, const fs::path& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwOsError(errno);
    try {
        AtomicFileWriter writer(to);
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                throwOsError(errno);
            }
            writer.write(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        writer.commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

}  // namespace

fs::path firstFreeName(const fs::path& dir, const std::string& first,
                       const std::function<std::string(unsigned long long n)>& nth) {
    fs::path candidate = dir / first;
    for (unsigned long long n = 1; nameTaken(candidate); ++n) candidate = dir / nth(n);
    return candidate;
}

namespace {

fs::path trashTarget(const fs::path& trashDir, const std::string& baseName) {
    createDirectories(trashDir);
    return firstFreeName(trashDir, baseName, [&](unsigned long long n) { return std::to_string(n) + "-" + baseName; });
}

}  // namespace

void copyToTrash(const fs::path& file, const fs::path& trashDir, const std::string& baseName) {
    copyFile(file, trashTarget(trashDir, baseName));
}

void moveToTrash(const fs::path& file, const fs::path& trashDir, const std::string& baseName) {
    const fs::path target = trashTarget(trashDir, baseName);
    if (::rename(file.c_str(), target.c_str()) == 0) return;
    copyFile(file, target);
    if (::unlink(file.c_str()) != 0) throwOsError(errno);
}

}  // namespace ts

/*
 * Picks free names in a folder, and moves or copies files into the trash under them.
 */
#include "storage/trash.h"

#include "storage/file_ops.h"

namespace ts {
namespace fs = std::filesystem;

fs::path firstFreeName(const fs::path& dir, const std::string& first,
                       const std::function<std::string(unsigned long long n)>& nth) {
    fs::path candidate = dir / first;
    // `first` is tried once; after that n counts up from 1 until a name is free.
    for (unsigned long long n = 1; nameTaken(candidate); ++n) candidate = dir / nth(n);
    return candidate;
}

namespace {

fs::path trashTarget(const fs::path& trashDir, const std::string& baseName) {
    createDirectories(trashDir);
    // A taken "board-6.md" tries "1-board-6.md", then "2-board-6.md".
    return firstFreeName(trashDir, baseName, [&](unsigned long long n) { return std::to_string(n) + "-" + baseName; });
}

}  // namespace

void copyToTrash(const fs::path& file, const fs::path& trashDir, const std::string& baseName) {
    copyFileAtomic(file, trashTarget(trashDir, baseName));
}

void moveToTrash(const fs::path& file, const fs::path& trashDir, const std::string& baseName) {
    const fs::path target = trashTarget(trashDir, baseName);
    // A failed rename falls back to a copy and a deletion; if removeFile throws, both the trash
    // copy and the file remain.
    if (renameFile(file, target)) return;
    copyFileAtomic(file, target);
    removeFile(file);
}

}  // namespace ts

/*
 * Stores each page's photos in a "memo-{id}" folder under the root and names new files by the
 * clock_ value in milliseconds. list keeps only regular files with photo extensions, load reads
 * one, and save writes a new file atomically under the first free name. remove and removeAll move
 * files into the trash folder as "memo-{id}-{name}" through moveToTrash.
 */
#include "storage/photo_library.h"

#include <algorithm>
#include <chrono>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "storage/file_ops.h"
#include "storage/photo_names.h"
#include "storage/trash.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

std::string trashName(std::uint32_t memoId, const std::string& name) {
    return "memo-" + std::to_string(memoId) + "-" + name;
}

}  // namespace

long long PhotoLibrary::systemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

fs::path PhotoLibrary::pageFolder(std::uint32_t memoId) const {
    return root_ / ("memo-" + std::to_string(memoId));
}

std::vector<std::string> PhotoLibrary::list(std::uint32_t memoId) const {
    const fs::path folder = pageFolder(memoId);
    // A page without a folder has no photos, and listing it does not create the folder.
    if (!pathExists(folder)) return {};
    std::vector<std::string> names;
    for (const DirEntry& entry : listFolder(folder)) {
        const auto ext = nameExtension(entry.name);
        // regularFile follows links, so a link to a photo is listed; the extension test ignores
        // case, but the name is kept as it is.
        if (entry.regularFile && ext && isPhotoExtension(lowerAscii(*ext))) names.push_back(entry.name);
    }
    // Sorted by bytes, not by number.
    std::sort(names.begin(), names.end());
    return names;
}

std::string PhotoLibrary::load(std::uint32_t memoId, const std::string& name) const {
    const fs::path file = pageFolder(memoId) / name;
    // A link is followed only to a plain file in the same folder.
    std::error_code ec;
    // symlink_status does not follow the link. canonical then resolves it, and the target must be
    // a regular file whose parent is the page's own resolved folder; any error while resolving
    // also rejects it.
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        const fs::path target = fs::canonical(file, ec);
        if (ec || target.parent_path() != fs::canonical(pageFolder(memoId), ec) || !fs::is_regular_file(target, ec))
            throw CommandError("写真のファイル名が不正です");
    }
    return readFile(file);
}

std::string PhotoLibrary::save(std::uint32_t memoId, std::string_view bytes, const std::string& lowerExt) const {
    const fs::path folder = pageFolder(memoId);
    createDirectories(folder);
    // A negative clock value is clamped to 0.
    const std::string stamp = std::to_string(std::max<long long>(clock_(), 0));
    // The plain "{stamp}.{ext}" is tried first; the lambda supplies "{stamp}-{n}.{ext}" for the
    // further attempts.
    const fs::path file = firstFreeName(folder, stamp + "." + lowerExt, [&](unsigned long long n) {
        return stamp + "-" + std::to_string(n) + "." + lowerExt;
    });
    writeFileAtomic(file, bytes);
    return file.filename().string();
}

void PhotoLibrary::remove(std::uint32_t memoId, const std::string& name) const {
    const fs::path file = pageFolder(memoId) / name;
    // A missing photo is no error; because pathExists follows links, a dangling link is left in
    // place.
    if (!pathExists(file)) return;
    moveToTrash(file, trash(), trashName(memoId, name));
}

void PhotoLibrary::removeAll(std::uint32_t memoId) const {
    const fs::path folder = pageFolder(memoId);
    if (!pathExists(folder)) return;
    for (const DirEntry& entry : listFolder(folder))
        if (entry.regularFile) moveToTrash(folder / entry.name, trash(), trashName(memoId, entry.name));
    removeFolderIfEmpty(folder);  // stays when something else is left in it
}

}  // namespace ts

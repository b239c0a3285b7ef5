/*
 * Decides which stored document a changed path belongs to. It normalises the path's parent folder
 * and compares it with the base, data, boards and photos folders, then matches the file name
 * against the known document names, page file names and conflict copies. classifyChangedFile fills
 * one ChangedFile with that result, and DataChange::payload turns its change into the event
 * object. Hidden names (a leading dot) are rejected before any folder is compared.
 */
#include "storage/data_change.h"

#include "storage/memo_pages.h"
#include "storage/sync_conflict_name.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

// "memo-{id}" as the photo library names a page's folder.
std::optional<std::uint32_t> photoFolderId(const std::string& name) {
    // Only names starting "memo-" qualify, and the rest is checked by rebuilding a page file name,
    // so the digit rules are the same as for pages: "memo-7" becomes "board-7.md" and gives 7, and
    // "memo-+7" and "memo-007" are accepted as well.
    if (name.rfind("memo-", 0) != 0) return std::nullopt;
    return pageIdFromFileName("board-" + name.substr(5) + ".md");
}

}  // namespace

Json DataChange::payload() const {
    Json out = {{"kind", kind}};
    if (id) out["id"] = *id;
    return out;
}

ChangedFile classifyChangedFile(const StorageDirs& dirs, const fs::path& file) {
    // Both sides of every comparison are normalised, so "data/./boards" and "data/boards" match.
    const fs::path dir = file.parent_path().lexically_normal();
    const std::string name = file.filename().string();
    ChangedFile out;
    if (name.empty() || name[0] == '.') return out;
    const fs::path data = dirs.data.lexically_normal(), boards = (dirs.data / "boards").lexically_normal(),
                   photos = (dirs.data / "photos").lexically_normal();
    // This test is separate from the chain below, so when the data directory is the base directory
    // the other branches still run for the same folder.
    if (dir == dirs.base.lexically_normal() && name == "config.yaml") out.change = DataChange{"config", {}};
    if (dir == data) {
        if (name == "tasks.yaml") out.change = DataChange{"tasks", {}};
        if (name == "boards" || name == "photos") out.folder = true;
        if (const auto copy = conflictCopyOf(name); copy && copy->original == "tasks.yaml") out.tasksCopy = true;
    } else if (dir == boards) {
        if (name == "index.yaml") {
            out.change = DataChange{"index", {}};
        } else if (const auto id = pageIdFromFileName(name)) {
            out.change = DataChange{"page", *id};
        } else if (const auto copy = conflictCopyOf(name);
                   copy && (pageIdFromFileName(copy->original) || copy->original == "index.yaml")) {
            // A new conflict copy is a new page in the list, or a version of
            // the index to merge.
            out.change = DataChange{"index", {}};
        }
    } else if (dir == photos) {
        if (const auto id = photoFolderId(name)) {
            out.folder = true;
            out.change = DataChange{"photos", *id};
            out.photo = true;
        }
    } else if (dir.parent_path() == photos) {
        // A file inside a page's photo folder: the grandparent is the photos folder, and the
        // parent's name supplies the page id.
        if (const auto id = photoFolderId(dir.filename().string())) {
            out.change = DataChange{"photos", *id};
            out.photo = true;
        }
    }
    return out;
}

}  // namespace ts

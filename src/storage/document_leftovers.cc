#include "storage/document_leftovers.h"

#include <exception>

#include "core/temp_leftovers.h"
#include "storage/data_dir.h"
#include "storage/memo_pages.h"
#include "storage/photo_names.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// "memo-{id}", as the photo library names a page's folder.
bool isPageFolderName(std::string_view name) { return name.starts_with("memo-") && allDigits(name.substr(5)); }

// Photos are saved as "{stamp}.{ext}" or "{stamp}-{n}.{ext}", the extension in small letters.
bool isSavedPhotoName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || !isPhotoExtension(name.substr(dot + 1))) return false;
    const std::string_view stem = name.substr(0, dot);
    const std::size_t dash = stem.find('-');
    if (dash == std::string_view::npos) return allDigits(stem);
    return allDigits(stem.substr(0, dash)) && allDigits(stem.substr(dash + 1));
}

// The trash receives "memo-{id}-{name}", or "{n}-memo-{id}-{name}" when taken.
bool isTrashName(std::string_view name) {
    if (const std::size_t dash = name.find('-'); dash != std::string_view::npos && allDigits(name.substr(0, dash)))
        name.remove_prefix(dash + 1);
    if (!name.starts_with("memo-")) return false;
    const std::size_t dash = name.find('-', 5);
    return dash != std::string_view::npos && allDigits(name.substr(5, dash - 5)) && dash + 1 < name.size();
}

void removePhotoLeftovers(const fs::path& photos) {
    std::error_code ec;
    for (fs::directory_iterator it(photos, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "_deleted") removeTempLeftoversIn(it->path(), isTrashName);
        else if (isPageFolderName(name)) removeTempLeftoversIn(it->path(), isSavedPhotoName);
    }
}

}  // namespace

void removeDocumentLeftovers(const fs::path& baseDir) {
    removeTempLeftovers(baseDir / "config.yaml");
    fs::path data;
    try {
        data = resolveDataDir(baseDir);
    } catch (const std::exception&) {
        return;  // the next command reports what is wrong with config.yaml
    }
    removeTempLeftovers(data / "tasks.yaml");
    removeTempLeftovers(data / "ai" / "sessions.yaml");
    // Page files as save_board names them, and the index.
    removeTempLeftoversIn(data / "boards", [](std::string_view name) {
        if (name == "index.yaml") return true;
        const auto id = pageIdFromFileName(name);
        return id && name == pageFileName(*id);
    });
    removePhotoLeftovers(data / "photos");
}

}  // namespace ts

// Which stored document a changed file belongs to, as the documents are told
// of it: "tasks", "config", "index", "page" (with the page id) or "photos"
// (with the page id). Temporary files of atomic writes and of sync engines
// (hidden names) belong to none.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/json.h"
#include "storage/data_dir.h"

namespace ts {

struct DataChange {
    std::string kind;
    std::optional<std::uint32_t> id;

    // The event payload {kind, id?}.
    Json payload() const;
    bool operator==(const DataChange&) const = default;
};

// A file that makes the watcher's folder set change (the boards or photos
// folder, a page's photo folder), a conflict copy of tasks.yaml, or one of
// the documents above.
struct ChangedFile {
    std::optional<DataChange> change;
    bool folder = false;        // a watched folder may have appeared or gone
    bool tasksCopy = false;     // a conflict copy of tasks.yaml
    bool photo = false;         // compared by presence only (photos may be large)
};

ChangedFile classifyChangedFile(const StorageDirs& dirs, const std::filesystem::path& file);

}  // namespace ts

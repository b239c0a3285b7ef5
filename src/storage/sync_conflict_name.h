// The conflict copies a file-sync engine leaves beside a file that two
// machines changed at once: "board-6.sync-conflict-20261216-101010-ABCDEFG.md"
// is a copy of "board-6.md". The program shows them and never deletes them
// on its own.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

struct ConflictCopyName {
    std::string original;  // "board-6.md"
    std::string tag;       // "sync-conflict-20261216-101010-ABCDEFG" (the first, for a copy of a copy)
};

// The file a conflict copy copies, or nothing when `name` is not one. A copy
// of a copy leads back to the first file.
std::optional<ConflictCopyName> conflictCopyOf(std::string_view name);

// The page id a conflict copy of a page goes by. It comes from the copy's
// name alone, so every machine that receives the copy gives it the same id;
// it lies in the range of new page ids (see the document's id choice), never
// among the small ids counted up from 1.
std::uint32_t conflictCopyPageId(std::string_view name);

}  // namespace ts

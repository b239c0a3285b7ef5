/*
 * Recognizes sync-conflict names by stripping each ".sync-conflict-" tag from the name. It also
 * maps a conflict copy's name to a stable page id by hashing it.
 */
#include "storage/sync_conflict_name.h"

namespace ts {
namespace {

constexpr std::string_view kMark = ".sync-conflict-";

}  // namespace

std::optional<ConflictCopyName> conflictCopyOf(std::string_view name) {
    std::optional<ConflictCopyName> found;
    std::string current(name);
    // Bounded: every round removes one mark.
    for (std::size_t at; (at = current.find(kMark)) != std::string::npos;) {
        const std::size_t tagStart = at + 1;
        const std::size_t tagEnd = std::min(current.find('.', tagStart), current.size());
        // A tag needs text after "sync-conflict-", and the mark may not open the name; either
        // failure ends the loop, keeping what was found.
        if (tagEnd - tagStart <= kMark.size() - 1 || at == 0) break;
        std::string tag = current.substr(tagStart, tagEnd - tagStart);
        current = current.substr(0, at) + current.substr(tagEnd);
        if (!found) found = ConflictCopyName{{}, std::move(tag)};
    }
    if (found) found->original = current;
    return found;
}

std::uint32_t conflictCopyPageId(std::string_view name) {
    // FNV-1a, folded into the upper range [2^24, 2^32).
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    constexpr std::uint32_t kLow = 1u << 24;
    // The modulus 4278190080 turns the hash into an offset, so the result lies in 16777216 …
    // 4294967295.
    return kLow + hash % (0xFFFFFFFFu - kLow + 1u);
}

}  // namespace ts

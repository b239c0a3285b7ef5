/*
 * Saves `bytes` only while the file's current content still matches `expectedHash`, checked inside
 * writeFileAtomicIf's predicate, and returns the new content's hash for the next save.
 */
#include "storage/unchanged_check.h"

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/sha256.h"

namespace ts {

std::string writeIfHashMatches(const std::filesystem::path& file, std::string_view bytes, const std::string& expectedHash) {
    const bool written = writeFileAtomicIf(file, bytes, [&](const std::optional<std::string>& now) {
        // With no file, kAbsent or the hash of empty content matches.
        if (!now) return expectedHash == kAbsent || expectedHash == sha256Hex({});
        return sha256Hex(*now) == expectedHash;
    });
    if (!written) throw CommandError(kChangedOnDisk);
    return sha256Hex(bytes);
}

}  // namespace ts

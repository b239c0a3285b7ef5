// Never writing over a change the caller has not seen. A save command given
// `expectedHash` (the SHA-256 of the file's bytes as the caller last read or
// wrote them) writes only while the file still holds those bytes; the
// comparison and the replacement are one step (AtomicFileWriter::
// commitIfUnchanged), so a file another program replaces at any moment is
// never overwritten unseen. When they differ it writes nothing and fails
// with kChangedOnDisk, and the caller reads the file again, merges and saves
// anew. A save without `expectedHash` writes as before.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace ts {

inline constexpr const char* kChangedOnDisk = "ファイルがほかで変更されていたため、保存しませんでした。";

// What a caller that has read no file expects: that there still is none.
// The hash of empty content expects no file or an empty one.
inline constexpr const char* kAbsent = "absent";

// Writes `bytes` to `file` unless it no longer holds what `expectedHash`
// names, then throws CommandError(kChangedOnDisk). Answers the hash of the
// bytes written.
std::string writeIfHashMatches(const std::filesystem::path& file, std::string_view bytes, const std::string& expectedHash);

}  // namespace ts

// Never writing over a change the caller has not seen. A save command given
// `expected` (the page text, or the document's value, that the caller last
// read or wrote) first compares it with what the file holds now, by content,
// in the same command as the write; when they differ it writes nothing and
// fails with kChangedOnDisk, and the caller reads the file again, merges and
// saves anew. A save without `expected` writes as before.
#pragma once
#include <filesystem>

#include "core/json.h"

namespace ts {

inline constexpr const char* kChangedOnDisk = "ファイルがほかで変更されていたため、保存しませんでした。";

// Throws CommandError(kChangedOnDisk) unless the page file holds `expected`
// ("" also stands for a page with no file).
void requirePageUnchanged(const std::filesystem::path& file, const std::string& expected);

// Throws CommandError(kChangedOnDisk) unless the YAML document holds
// `expected` (its default value when missing). A file that does not read as
// YAML counts as changed: it is not overwritten unseen.
void requireDocumentUnchanged(const std::filesystem::path& file, const Json& whenMissing, const Json& expected);

}  // namespace ts

// Never writing over a change the caller has not seen. A save command given
// `expected` (the page text, or the document's value, that the caller last
// read or wrote) writes only while the file still holds it, by content; the
// comparison and the replacement are one step (AtomicFileWriter::
// commitIfUnchanged), so a file another program replaces at any moment is
// never overwritten unseen. When they differ it writes nothing and fails
// with kChangedOnDisk, and the caller reads the file again, merges and saves
// anew. A save without `expected` writes as before.
#pragma once
#include <filesystem>
#include <string>

#include "core/json.h"

namespace ts {

inline constexpr const char* kChangedOnDisk = "ファイルがほかで変更されていたため、保存しませんでした。";

// Writes `content` to the page file unless it no longer holds `expected`
// ("" also stands for a page with no file, or one that is not UTF-8), then
// throws CommandError(kChangedOnDisk).
void writePageIfUnchanged(const std::filesystem::path& file, const std::string& content, const std::string& expected);

// Writes `yaml` to the document unless it no longer holds `expected` (its
// default value when missing). A file that does not read as YAML counts as
// changed: it is not overwritten unseen.
void writeDocumentIfUnchanged(const std::filesystem::path& file, const std::string& yaml, const Json& whenMissing,
                              const Json& expected);

}  // namespace ts

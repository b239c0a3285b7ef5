#include "storage/unchanged_check.h"

#include "core/command_error.h"
#include "storage/document_file.h"
#include "storage/memo_pages.h"

namespace ts {

void requirePageUnchanged(const std::filesystem::path& file, const std::string& expected) {
    if (readPageText(file) != expected) throw CommandError(kChangedOnDisk);
}

void requireDocumentUnchanged(const std::filesystem::path& file, const Json& whenMissing, const Json& expected) {
    Json now;
    try {
        now = loadYamlDocument(file, whenMissing);
    } catch (const CommandError&) {
        throw CommandError(kChangedOnDisk);
    }
    if (now != expected) throw CommandError(kChangedOnDisk);
}

}  // namespace ts

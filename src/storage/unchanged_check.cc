#include "storage/unchanged_check.h"

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/yaml_document.h"

namespace ts {

void writePageIfUnchanged(const std::filesystem::path& file, const std::string& content, const std::string& expected) {
    const bool written = writeFileAtomicIf(file, content, [&](const std::optional<std::string>& now) {
        // As the pages are loaded: no file, or bytes that are not UTF-8, read as "".
        return (now && isValidUtf8(*now) ? *now : std::string()) == expected;
    });
    if (!written) throw CommandError(kChangedOnDisk);
}

void writeDocumentIfUnchanged(const std::filesystem::path& file, const std::string& yaml, const Json& whenMissing,
                              const Json& expected) {
    const bool written = writeFileAtomicIf(file, yaml, [&](const std::optional<std::string>& now) {
        if (!now) return whenMissing == expected;
        try {
            return readYamlText(*now, whenMissing) == expected;
        } catch (const CommandError&) {
            return false;
        }
    });
    if (!written) throw CommandError(kChangedOnDisk);
}

}  // namespace ts

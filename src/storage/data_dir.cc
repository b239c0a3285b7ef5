/*
 * Finds the data directory from the `dataDir` key of base/config.yaml, and falls back to the base
 * directory whenever the file or the key is missing, malformed or empty.
 */
#include "storage/data_dir.h"

#include "core/command_error.h"
#include "core/utf8_path.h"
#include "storage/file_ops.h"
#include "storage/yaml_document.h"

namespace ts {

std::filesystem::path resolveDataDir(const std::filesystem::path& base) {
    Json config;
    try {
        config = readYamlText(readFile(base / "config.yaml"));
    } catch (const CommandError&) {
        // Only a CommandError from reading or parsing is absorbed here; the NUL check below throws
        // to the caller.
        return base;
    }
    if (!config.is_object()) return base;
    auto it = config.find("dataDir");
    if (it == config.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return base;
    const std::string& dir = it->get_ref<const std::string&>();
    requireNoNul(dir);
    return pathFromUtf8(dir);
}

}  // namespace ts

/*
 * Reads quickKey from the YAML settings in baseDir. The stored text comes back untouched when it
 * is a non-blank string. A read or parse failure, a document that is not a mapping, or a missing,
 * non-string or blank value gives kDefaultQuickKey.
 */
#include "control/quick_key_config.h"

#include "core/unicode_space.h"
#include "storage/document_file.h"

namespace ts {

std::string readQuickKey(const std::filesystem::path& baseDir) {
    try {
        Json config = loadYamlDocument(baseDir / "config.yaml", nullptr);
        if (config.is_object()) {
            auto key = config.find("quickKey");
            if (key != config.end() && key->is_string() &&
                !isAllWhiteSpace(key->get_ref<const std::string&>()))
                return *key;
        }
    } catch (const std::exception&) {
        // Unreadable or unparsable settings: the default serves, unreported.
    }
    return kDefaultQuickKey;
}

}  // namespace ts

/*
 * Reads and writes whole YAML documents through readFile, readYamlText and an atomic write;
 * readYamlDocument also hashes the exact bytes it parsed.
 */
#include "storage/document_file.h"

#include "core/atomic_file.h"
#include "core/sha256.h"
#include "storage/file_ops.h"
#include "storage/yaml_document.h"

namespace ts {

Json loadYamlDocument(const std::filesystem::path& file, const Json& whenMissing) {
    if (!pathExists(file)) return whenMissing;
    return readYamlText(readFile(file), whenMissing);
}

ReadDocument readYamlDocument(const std::filesystem::path& file, const Json& whenMissing) {
    // An absent file gets the same hash as an existing empty file, because both are hashed as
    // empty content.
    if (!pathExists(file)) return {whenMissing, sha256Hex({})};
    const std::string bytes = readFile(file);
    return {readYamlText(bytes, whenMissing), sha256Hex(bytes)};
}

void saveYamlDocument(const std::filesystem::path& file, const Json& value) {
    writeFileAtomic(file, toYaml(value));
}

}  // namespace ts

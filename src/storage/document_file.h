// One YAML document file, read and written whole within the call.
#pragma once
#include <filesystem>
#include <string>

#include "core/json.h"

namespace ts {

// The file's value; `whenMissing` when there is no such file or it holds
// only white space. Read and parse failures are thrown as CommandError.
Json loadYamlDocument(const std::filesystem::path& file, const Json& whenMissing);

// The value, and the SHA-256 of the bytes it was read from (of empty content
// when there is no such file): what a save names as the content it expects.
struct ReadDocument {
    Json value;
    std::string hash;
};
ReadDocument readYamlDocument(const std::filesystem::path& file, const Json& whenMissing);

// Replaces the file atomically with the YAML form of `value`.
void saveYamlDocument(const std::filesystem::path& file, const Json& value);

}  // namespace ts

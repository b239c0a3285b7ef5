/*
 * Keeps, under one mutex, a map from each normalised absolute path to a hash of the content last
 * known for it; an empty optional marks a file known to be absent. wrote and removed record the
 * program's own changes, and changed compares each report with the record and updates it.
 */
#include "storage/known_files.h"

#include <functional>
#include <string>

namespace ts {
namespace fs = std::filesystem;
namespace {

std::optional<std::size_t> hashOf(const std::optional<std::string_view>& content) {
    if (!content) return std::nullopt;
    return std::hash<std::string_view>{}(*content);
}

}  // namespace

fs::path KnownFiles::key(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    // When the path cannot be made absolute, the path as given is normalised and used as the key.
    return (error ? file : absolute).lexically_normal();
}

void KnownFiles::wrote(const fs::path& file, std::string_view bytes) {
    std::lock_guard lock(mutex_);
    known_[key(file)] = hashOf(bytes);
}

void KnownFiles::removed(const fs::path& file) {
    std::lock_guard lock(mutex_);
    known_[key(file)] = std::nullopt;
}

bool KnownFiles::changed(const fs::path& file, const std::optional<std::string_view>& content) {
    const auto hash = hashOf(content);
    std::lock_guard lock(mutex_);
    // A file seen for the first time is inserted and counts as changed.
    auto [it, added] = known_.try_emplace(key(file), hash);
    if (!added && it->second == hash) return false;
    it->second = hash;
    return true;
}

}  // namespace ts

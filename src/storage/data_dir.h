// Where the documents are. config.yaml in the base directory may name
// another folder with the key `dataDir`; it is read afresh for every command,
// so a hand edit takes effect with the next one.
#pragma once
#include <filesystem>
#include <functional>

namespace ts {

// The `dataDir` of base/config.yaml when it is a string of at least one
// character (taken as it is: not trimmed, not expanded; a relative path is
// relative to the working directory), else the base directory. A missing,
// unreadable or invalid config.yaml also means the base directory. A
// `dataDir` holding a NUL character fails the command rather than naming a
// shorter path.
std::filesystem::path resolveDataDir(const std::filesystem::path& base);

// The two folders every storage command works with.
struct StorageDirs {
    std::filesystem::path base;
    std::filesystem::path data;

    static StorageDirs resolve(const std::function<std::filesystem::path()>& baseDir) {
        StorageDirs dirs{baseDir(), {}};
        dirs.data = resolveDataDir(dirs.base);
        return dirs;
    }
};

}  // namespace ts

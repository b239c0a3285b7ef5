// The photo trash: removed photos are moved into one flat folder and never
// deleted by the program.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace ts {

// `first` when nothing of that name is in `dir`, else the name that `nth`
// gives for the first n = 1, 2, 3 … that is free.
std::filesystem::path firstFreeName(const std::filesystem::path& dir, const std::string& first,
                                    const std::function<std::string(unsigned long long n)>& nth);

// Moves `file` into `trashDir` (created when missing) as `baseName`, or as
// "{n}-{baseName}" when that is taken. A rename that fails (another file
// system) becomes a copy and a deletion; when the deletion fails the copy
// stays in the trash and the file in place. Throws CommandError.
void moveToTrash(const std::filesystem::path& file, const std::filesystem::path& trashDir,
                 const std::string& baseName);

// Copies `file` into `trashDir` under the same free-name rule and leaves it
// in place (kept before the file is rewritten). Throws CommandError.
void copyToTrash(const std::filesystem::path& file, const std::filesystem::path& trashDir,
                 const std::string& baseName);

}  // namespace ts

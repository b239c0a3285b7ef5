// File operations as the storage commands need them: each call opens, works
// and closes within itself, and every failure is thrown as CommandError with
// the system message ("No such file or directory (os error 2)").
#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace ts {

// The whole content of a file. Reading stops once more than `stopAfter` bytes
// have arrived, so a caller with a size limit never holds a huge file. A FIFO
// answers what is there instead of waiting for a writer.
std::string readFile(const std::filesystem::path& path,
                     std::size_t stopAfter = std::numeric_limits<std::size_t>::max());

// Creates the folder and all missing parents; an existing folder is fine.
void createDirectories(const std::filesystem::path& path);

// True when something of that name is there (a dangling symlink counts).
bool nameTaken(const std::filesystem::path& path);

// True when the path leads to something (symlinks followed).
bool pathExists(const std::filesystem::path& path);

struct DirEntry {
    std::string name;  // the raw bytes of the name
    bool regularFile;  // after following symlinks; false when that cannot be told
};

// Removes a file (never a folder).
void removeFile(const std::filesystem::path& path);

// Renames within one file system; false when the system refuses, so that the
// caller can copy instead.
bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the folder when it is empty; otherwise, or on failure, it stays.
void removeFolderIfEmpty(const std::filesystem::path& path);

// Copies a file's content to `to` through an atomic write.
void copyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to);

// The entries of a folder in the order the file system lists them, without
// "." and "..".
std::vector<DirEntry> listFolder(const std::filesystem::path& dir);

// Throws when a path that came from outside holds a NUL character, which the
// system would silently take as the end of the path.
void requireNoNul(const std::string& path);

}  // namespace ts

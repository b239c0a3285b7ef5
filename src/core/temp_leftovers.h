// Temporary files that an interrupted atomic write left behind (the process
// was killed between creating its temporary file and the rename), removed so
// that a data folder does not collect hidden junk.
//
// Only the program's own leftovers go: a regular file of this user, named
// exactly as temp_file_name.h makes them for a target in that folder, that no
// write in flight holds (AtomicFileWriter keeps a lock on its temporary file)
// and that nobody has changed for a minute. Everything here is best effort: a
// file that cannot be examined or removed stays, and nothing is thrown.
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace ts {

// Leftovers of writes to `target`, in the target's folder.
void removeTempLeftovers(const std::filesystem::path& target);

// Leftovers in `dir` of writes to any file whose name `isTarget` accepts
// (it is given the target name as the temporary name holds it).
void removeTempLeftoversIn(const std::filesystem::path& dir, const std::function<bool(std::string_view)>& isTarget);

}  // namespace ts

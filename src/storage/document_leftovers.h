// Clearing, once at start-up, what interrupted saves left beside the
// documents: the temporary files of config.yaml in the base directory, and of
// tasks.yaml, boards/index.yaml, the page files, ai/sessions.yaml, the photos
// of each page folder and the photo trash in the data directory. Other files
// are never touched (see core/temp_leftovers.h).
// Creates nothing and throws nothing.
#pragma once
#include <filesystem>

namespace ts {

void removeDocumentLeftovers(const std::filesystem::path& baseDir);

}  // namespace ts

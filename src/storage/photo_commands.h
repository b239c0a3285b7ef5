// The eight photo commands: photos_root, list_photos, photo_paths,
// load_photo, save_photo, delete_photo, delete_memo_photos and
// read_image_file. The data directory is resolved afresh for each call.
#pragma once
#include <filesystem>
#include <functional>

#include "core/command_registry.h"

namespace ts {

void registerPhotoCommands(CommandRegistry& registry, std::function<std::filesystem::path()> baseDir);

}  // namespace ts

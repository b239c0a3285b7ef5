// Where the application icon is on disk, for the tray and the windows.
#pragma once
#include <filesystem>

namespace ts {

// The 256-pixel PNG of the installed icon theme next to the executable's
// prefix, else the one in the build tree; empty when neither exists.
std::filesystem::path appIconPath();

}  // namespace ts

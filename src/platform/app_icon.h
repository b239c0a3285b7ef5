// Where the application icon is on disk, for the tray and the windows.
#pragma once
#include <filesystem>

namespace ts {

// The 256-pixel PNG installed under the executable's prefix
// (<prefix>/share/icons/hicolor/256x256/apps/tessarindo.png), else the one in
// the source tree the program was built from; empty when neither exists.
std::filesystem::path appIconPath();

}  // namespace ts

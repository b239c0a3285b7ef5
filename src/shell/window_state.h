// The remembered size, place and state of the program's windows, kept in
// <user config>/app.tessarindo.desktop/.window-state.json as
//   {"main": {"x": 10, "y": 20, "width": 342, "height": 480,
//             "maximized": false, "visible": true}, ...}
// Sizes and places are logical pixels. The file is read at start and
// written, atomically, soon after every move or resize and at quit, so the
// place survives an end the program never sees (the display going first,
// SIGKILL).
#pragma once
#include <filesystem>

#include "platform/window_geometry.h"

namespace ts::shell {

using ts::WindowGeometry;
using ts::WindowStates;

std::filesystem::path windowStateFile();

// What the file holds; entries that are not complete and sensible (a size
// below 1 × 1, a missing field) are left out, and a missing or unreadable
// file reads as no entries.
WindowStates readWindowStates(const std::filesystem::path& file);

// Replaces the file, creating its folder. Throws CommandError on failure.
void writeWindowStates(const std::filesystem::path& file, const WindowStates& states);

}  // namespace ts::shell

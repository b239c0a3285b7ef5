// The remembered size, place and state of the program's windows, kept in
// <user config>/app.tessarindo.desktop/.window-state.json as
//   {"main": {"x": 10, "y": 20, "width": 342, "height": 480,
//             "maximized": false, "visible": true}, ...}
// Sizes and places are logical pixels. The file is read at start and
// written, atomically, at quit.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace ts::shell {

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool visible = true;

    bool operator==(const WindowGeometry&) const = default;
};

using WindowStates = std::map<std::string, WindowGeometry>;

std::filesystem::path windowStateFile();

// What the file holds; entries that are not complete and sensible (a size
// below 1 × 1, a missing field) are left out, and a missing or unreadable
// file reads as no entries.
WindowStates readWindowStates(const std::filesystem::path& file);

// Replaces the file, creating its folder. Throws CommandError on failure.
void writeWindowStates(const std::filesystem::path& file, const WindowStates& states);

}  // namespace ts::shell

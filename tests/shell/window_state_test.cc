/*
 * Checks that window geometry, keyed by window name, round-trips through writeWindowStates and
 * readWindowStates. Writing creates the missing parent folder. Reading never fails: a missing
 * file, unparsable text or JSON that is not an object gives an empty map, and an entry with a
 * missing field, a string or fractional number, or zero width is dropped on its own.
 */
#include "shell/window_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace ts::shell;

using ts::test::TempDir;

TEST(WindowState, WrittenStateReadsBackAndCreatesItsFolder) {
    TempDir dir;
    // The folder app.tessarindo.desktop does not exist yet; the write has to create it.
    const fs::path file = dir / "app.tessarindo.desktop" / ".window-state.json";
    // Fields run x, y, width, height, maximized, visible. A negative x must survive the round
    // trip.
    const WindowStates states{{"main", {-40, 12, 58, 58, false, false}}, {"aiweb-claude", {0, 0, 900, 700, true, true}}};
    writeWindowStates(file, states);
    EXPECT_EQ(readWindowStates(file), states);
}

TEST(WindowState, UnusableContentIsLeftOut) {
    TempDir dir;
    const fs::path file = dir / ".window-state.json";
    EXPECT_TRUE(readWindowStates(file).empty()) << "no file";

    const std::pair<const char*, WindowStates> cases[] = {
        {"", {}},
        {"not json", {}},
        {"[1, 2]", {}},
        {R"({"main": {"x": 1, "y": 2, "width": 300, "height": 400, "maximized": false, "visible": true}})",
         {{"main", {1, 2, 300, 400, false, true}}}},
        // One bad entry does not cost the others.
        {R"({"main": {"x": 1, "y": 2, "width": 0, "height": 400, "maximized": false, "visible": true},
             "other": {"x": 5, "y": 6, "width": 70, "height": 80, "maximized": true, "visible": false}})",
         {{"other", {5, 6, 70, 80, true, false}}}},
        {R"({"main": {"x": "1", "y": 2, "width": 300, "height": 400, "maximized": false, "visible": true}})", {}},
        {R"({"main": {"x": 1, "y": 2, "width": 300, "height": 400}})", {}},
        {R"({"main": {"x": 1.5, "y": 2, "width": 300, "height": 400, "maximized": false, "visible": true}})", {}},
    };
    for (const auto& [text, expected] : cases) {
        // Truncating on each pass leaves only this case's text in the file.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_EQ(readWindowStates(file), expected) << text;
    }
}

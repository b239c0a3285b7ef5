/*
 * Checks readQuickKey, which takes a folder and returns the quickKey entry of config.yaml there. A
 * non-blank string value comes back exactly as written, not trimmed or normalized. Blank, empty,
 * null, non-string or non-UTF-8 values, a missing key, a top level that is not a mapping, broken
 * YAML and an empty file all give the default Ctrl+Shift+N.
 */
#include "control/quick_key_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace ts {
namespace {

class QuickKeyConfig : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::filesystem::path dir = tmp.path();
};

TEST_F(QuickKeyConfig, TakesUsableTextAsStoredAndFallsBackOtherwise) {
    const std::pair<std::string, std::string> cases[] = {
        {"quickKey: Alt+Q\n", "Alt+Q"},
        {"theme: dark\nquickKey: \"  ctrl + shift + k \"\nopacity: 0.9\n", "  ctrl + shift + k "},
        {"quickKey: '   '\n", "Ctrl+Shift+N"},
        {"quickKey: \"\\u3000\\t\"\n", "Ctrl+Shift+N"},
        {"quickKey: ''\n", "Ctrl+Shift+N"},
        {"quickKey:\n", "Ctrl+Shift+N"},
        {"quickKey: [Ctrl, N]\n", "Ctrl+Shift+N"},
        {"quickKey: 5\n", "Ctrl+Shift+N"},
        {"quickKey: true\n", "Ctrl+Shift+N"},
        {"quickKey: \"5\"\n", "5"},
        {"quickKey: Alt+\xff\n", "Ctrl+Shift+N"},
        {"quickKey: {key: N}\n", "Ctrl+Shift+N"},
        {"theme: dark\n", "Ctrl+Shift+N"},
        {"- quickKey: Alt+Q\n", "Ctrl+Shift+N"},
        {"Alt+Q\n", "Ctrl+Shift+N"},
        {"quickKey: [unclosed\n", "Ctrl+Shift+N"},
        {"", "Ctrl+Shift+N"},
    };
    for (const auto& [yaml, expected] : cases) {
        SCOPED_TRACE(yaml);
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before it is read, and each row overwrites the last.
        std::ofstream(dir / "config.yaml") << yaml;
        EXPECT_EQ(readQuickKey(dir), expected);
    }
}

TEST_F(QuickKeyConfig, MissingOrUnreadableFileGivesTheDefault) {
    EXPECT_EQ(readQuickKey(dir), "Ctrl+Shift+N");
    // A directory with the file's name makes the path exist without being readable as a file.
    std::filesystem::create_directory(dir / "config.yaml");
    EXPECT_EQ(readQuickKey(dir), "Ctrl+Shift+N");
    EXPECT_EQ(readQuickKey(dir / "missing-folder"), "Ctrl+Shift+N");
}

}  // namespace
}  // namespace ts

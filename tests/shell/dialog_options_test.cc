/*
 * Checks how readDialogOptions turns the JSON options of a file-picker call into a DialogSpec of
 * title, multiple, default path and filters, and how anyCasePattern builds case-insensitive globs.
 * Each letter of an extension becomes a class of both cases, so "png" becomes "*.[pP][nN][gG]".
 * Values of the wrong type count as absent rather than failing, and an unusable filter entry is
 * dropped while the valid ones stay.
 */
#include "shell/dialog_options.h"

#include <gtest/gtest.h>

using namespace ts::shell;
using ts::Json;

TEST(DialogOptions, PhotoPickerOptionsBecomeTheDialogSettings) {
    const Json options = Json::parse(R"({
        "multiple": true, "directory": false, "defaultPath": "/home/u/.local/share/Tessarindo/photos",
        "title": "写真を選ぶ", "filters": [{"name": "画像", "extensions": ["png", "jpg", "jpeg", "webp"]}]})");
    const DialogSpec expected{
        "写真を選ぶ",
        true,
        "/home/u/.local/share/Tessarindo/photos",
        {{"画像", {"*.[pP][nN][gG]", "*.[jJ][pP][gG]", "*.[jJ][pP][eE][gG]", "*.[wW][eE][bB][pP]"}}}};
    EXPECT_EQ(readDialogOptions(options), expected);
}

TEST(DialogOptions, AbsentOrMistypedValuesCountAsAbsent) {
    const std::pair<const char*, DialogSpec> cases[] = {
        {R"(null)", {}},
        {R"([])", {}},
        {R"({})", {}},
        {R"({"multiple": "yes", "title": 5, "defaultPath": null})", {}},
        {R"({"multiple": 1})", {}},
        {R"({"filters": "png"})", {}},
        {R"({"filters": [7, {"name": "x", "extensions": ["a", 3]}]})", {"", false, "", {{"x", {"*.[aA]"}}}}},
        {R"({"filters": [{"extensions": ["7z"]}]})", {"", false, "", {{"", {"*.7[zZ]"}}}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(readDialogOptions(Json::parse(text)), expected) << text;
}

TEST(DialogOptions, GlobCharactersInAnExtensionMatchOnlyThemselves) {
    // Glob characters and brackets each go in a class of their own, so they match literally. Dots
    // and digits stay bare, as "tar.gz" here and "7z" above show.
    EXPECT_EQ(anyCasePattern("j*g"), "*.[jJ][*][gG]");
    EXPECT_EQ(anyCasePattern("[?]"), "*.[[][?][]]");
    EXPECT_EQ(anyCasePattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
}

#include "ai/text_lines.h"

#include <gtest/gtest.h>

namespace ts::ai {
namespace {

TEST(TextLines, SplitAtLineFeeds) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(splitLines(""), Lines{});
    EXPECT_EQ(splitLines("a\r\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(splitLines("a\n\nb\r"), (Lines{"a", "", "b\r"}));
    EXPECT_EQ(splitLines("\n"), Lines{""});
    EXPECT_EQ(splitLines("a\rb"), Lines{"a\rb"});
}

}  // namespace
}  // namespace ts::ai

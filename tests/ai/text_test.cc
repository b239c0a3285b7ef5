#include <gtest/gtest.h>

#include "ai/text_lines.h"
#include "ai/unicode_space.h"
#include "ai/utf8.h"

namespace ts::ai {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Decoder, SameTextHoweverTheBytesAreSplit) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"日本語", "日本語"},
        {"a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
        {"a\xFF" "b", "a" + kFffd + "b"},
        // A broken sequence is one U+FFFD; the byte that broke it starts afresh.
        {"\xE6\x97" "A", kFffd + "A"},
        {"\xE6\x97\xE6\x97\xA5", kFffd + "日"},
        // Overlong forms, surrogates and code points past U+10FFFF.
        {"\xC0\xAF", kFffd + kFffd},
        {"\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        // Unfinished at the end of the stream.
        {"ok\xE6\x97", "ok" + kFffd},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8Lossy(c.bytes), c.text) << c.bytes;
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            Utf8Decoder d;
            std::string text = d.feed(c.bytes.substr(0, split));
            text += d.feed(c.bytes.substr(split));
            text += d.finish();
            EXPECT_EQ(text, c.text) << c.bytes << " split at " << split;
        }
    }
}

TEST(Utf8Decoder, HoldsBackOnlyAnUnfinishedCharacter) {
    Utf8Decoder d;
    EXPECT_EQ(d.feed("x\xE6"), "x");
    EXPECT_EQ(d.feed("\x97"), "");
    EXPECT_EQ(d.feed("\xA5y"), "日y");
    EXPECT_EQ(d.finish(), "");
}

TEST(Utf8, ValidPrefix) {
    struct Case {
        std::string bytes;
        std::size_t valid;
    };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"日本", 6}, {"日\xE6\x9C", 3}, {"\xE6", 0},
        {"a\xFF" "bc", 1}, {"\xFF" "abc", 0}, {"ab\xED\xA0\x80", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(validUtf8Prefix(c.bytes), c.valid) << c.bytes;
}

TEST(UnicodeSpace, TrimAndFirstWord) {
    struct Case {
        std::string text, trimmed, word;
    };
    const Case cases[] = {
        {"  sk-ant-x \t\r\n", "sk-ant-x", "sk-ant-x"},
        {"\xE3\x80\x80key\xE3\x80\x80", "key", "key"},  // U+3000
        {"\xC2\x85" "a b\xC2\xA0", "a b", "a"},         // U+0085, U+00A0
        {"\xE2\x80\x8A" "x\xE2\x80\xA8", "x", "x"},     // U+200A, U+2028
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // U+FEFF is not White_Space
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // nor U+200B
        {" \t ", "", ""},
        {"\xFF a", "\xFF a", "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimUnicodeSpace(c.text), c.trimmed) << c.text;
        EXPECT_EQ(firstWord(c.text), c.word) << c.text;
    }
}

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

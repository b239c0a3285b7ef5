#include "core/utf8.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Decoder, SameTextInOnePieceAndHoweverTheBytesAreSplit) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"", ""},
        {"日本語", "日本語"},
        {"a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
        {kFffd, kFffd},
        {"a\xFF" "b", "a" + kFffd + "b"},
        {"/nowhere/b\xFF\xFE", "/nowhere/b" + kFffd + kFffd},
        // A broken sequence is one U+FFFD; the byte that broke it starts afresh.
        {"\xE6\x97" "A", kFffd + "A"},
        {"\xE6\x97\xE6\x97\xA5", kFffd + "日"},
        {"\xF0\x9F\x98" "x", kFffd + "x"},
        // Lone continuation bytes, overlong forms, surrogates and code points
        // past U+10FFFF: one U+FFFD per byte.
        {"\x80\xBF", kFffd + kFffd},
        {"\xC0\xAF", kFffd + kFffd},
        {"\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"\xF5\x80", kFffd + kFffd},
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
        {"", 0},
        {"abc", 3},
        {"日本", 6},
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"日\xE6\x9C", 3},
        {"\xE6", 0},
        {"a\xFF" "bc", 1},
        {"\xFF" "abc", 0},
        {"ab\xED\xA0\x80", 2},
        {"a\xC1\xBF", 1},
        {"a\xF0\x8F\xBF\xBF", 1},
        {"a\xF4\x90\x80\x80", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validUtf8Prefix(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid == c.bytes.size()) << c.bytes;
    }
}

TEST(Utf8, EncodesAndStepsThroughCodePoints) {
    struct Case {
        char32_t c;
        std::string bytes;
    };
    const Case cases[] = {
        {0, std::string(1, '\0')}, {0x7F, "\x7F"},      {0x80, "\xC2\x80"},     {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},   {0xFFFD, kFffd},     {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::string out = "a";
        appendUtf8(out, c.c);
        EXPECT_EQ(out, "a" + c.bytes) << std::hex << unsigned(c.c);
        std::size_t pos = 1;
        EXPECT_EQ(nextCodePoint(out, pos), c.c);
        EXPECT_EQ(pos, out.size());
    }
}

TEST(Utf8, NextCodePointReadsAnIllFormedByteAsReplacement) {
    for (const std::string bytes : {"\xFF", "\xE6\x97", "\xE6\x97z", "\xC0\xAF", "\xED\xA0\x80"}) {
        std::size_t pos = 0;
        EXPECT_EQ(nextCodePoint(bytes, pos), U'\uFFFD') << bytes;
        EXPECT_EQ(pos, 1u) << bytes;
    }
}

}  // namespace
}  // namespace ts

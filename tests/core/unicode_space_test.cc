#include "core/unicode_space.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(UnicodeSpace, IsTheWhiteSpaceProperty) {
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                       0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(isWhiteSpace(c)) << std::hex << unsigned(c);
    // Neighbours, and look-alikes that are not White_Space.
    for (char32_t c : {0x00, 0x08, 0x0E, 0x1C, 0x1F, 0x21, 0x84, 0x86, 0x9F, 0xA1, 0x167F, 0x180E, 0x1FFF, 0x200B,
                       0x2027, 0x202A, 0x2060, 0x3001, 0xFEFF, 0xFFFD})
        EXPECT_FALSE(isWhiteSpace(c)) << std::hex << unsigned(c);
}

TEST(UnicodeSpace, TrimFirstWordAndAllSpace) {
    struct Case {
        std::string text, trimmed, word;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \t ", "", ""},
        {"\xE3\x80\x80\xC2\xA0\r\n", "", ""},                // U+3000, U+00A0
        {"  sk-ant-x \t\r\n", "sk-ant-x", "sk-ant-x"},
        {"\xE3\x80\x80key\xE3\x80\x80", "key", "key"},      // U+3000
        {"\xC2\x85" "a b\xC2\xA0", "a b", "a"},             // U+0085, U+00A0
        {"\xE2\x80\x8A" "x\xE2\x80\xA8", "x", "x"},         // U+200A, U+2028
        {"Ctrl \xE3\x80\x80+ K", "Ctrl \xE3\x80\x80+ K", "Ctrl"},
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // U+FEFF is not White_Space
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // nor U+200B
        {"\xFF a", "\xFF a", "\xFF"},                       // an ill-formed byte is not either
        {" \xE3\x80", "\xE3\x80", "\xE3\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimWhiteSpace(c.text), c.trimmed) << c.text;
        EXPECT_EQ(firstWord(c.text), c.word) << c.text;
        EXPECT_EQ(isAllWhiteSpace(c.text), c.trimmed.empty()) << c.text;
    }
}

}  // namespace
}  // namespace ts

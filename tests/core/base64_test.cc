#include "core/base64.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\xfb\xff\xbf\0", 4), "+/+/AA=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes) << text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64, RefusesAnythingButStrictBase64) {
    for (const char* text : {
             "Zg",        // padding left out
             "Zg=",       // length not a multiple of four
             "Zm9v\n",    // line break
             "Zm 9v",     // blank
             "Zm9v====",  // a quad of padding
             "Z===",      // too much padding
             "Zg==Zg==",  // padding in the middle
             "Zm=v",      // padding before a digit
             "Zm9-",      // URL-safe alphabet
             "Zm9_",
             "Zh==",      // non-zero bits after the last byte
             "Zm9=",
             "Zm9v\xc3\xa9",
         })
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
}

}  // namespace
}  // namespace ts

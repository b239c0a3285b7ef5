/*
 * Tests readYamlText through read(), which turns every result into dump() text, or into "error: "
 * plus the CommandError message, so that each case is one string comparison. The first test checks
 * conversion node by node: numbers, keywords, tags, anchors, keys and blank input. The second
 * checks that each error message names the fault and, for most, ends with its line and column. The
 * third checks that aliases cannot multiply into an unbounded number of values. Infinity and NaN
 * have no JSON text, so they are checked apart as doubles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/command_error.h"
#include "storage/yaml_document.h"

namespace ts {
namespace {

// dump() tells 1 from 1.0, which == does not.
std::string read(const std::string& text) {
    try {
        // "BLANK" is the default handed back for blank text, which is why the blank cases below
        // expect the JSON string "BLANK".
        return readYamlText(text, "BLANK").dump();
    } catch (const CommandError& e) {
        // Only CommandError is caught; any other exception escapes and fails the test.
        return std::string("error: ") + e.what();
    }
}

// Each pair holds YAML text and the dump() of what it must read as, so an integer 1 and a float
// 1.0 give different results.
TEST(YamlReader, ConvertsNodeForNode) {
    const std::pair<std::string, std::string> cases[] = {
        {"a: 1\nb: [x, 'y', \"z\"]\nc: {d: null}\n", R"({"a":1,"b":["x","y","z"],"c":{"d":null}})"},
        {"- 1\n- 1.0\n- 1e3\n- -0\n- +7\n- 0x1F\n- 0o17\n- 017\n- .5\n- 1.\n",
         "[1,1.0,1000.0,0,7,31,15,17,0.5,1.0]"},
        {"- 18446744073709551615\n- 18446744073709551616\n- -9223372036854775808\n- -9223372036854775809\n",
         "[18446744073709551615,1.8446744073709552e+19,-9223372036854775808,-9.223372036854776e+18]"},
        {"- true\n- False\n- TRUE\n- yes\n- ~\n- Null\n-\n- 1_000\n- 0x\n- 2025-07-10\n- 15:00\n",
         R"([true,false,true,"yes",null,null,null,"1_000","0x","2025-07-10","15:00"])"},
        // Tags are looked through; the standard ones are applied.
        {"a: !foo \"5\"\nb: !foo 5\nc: ! 6\nd: !!str 7\ne: !!float 1\nf: !!binary aGk=\ng: !foo [1]\n",
         R"({"a":"5","b":5,"c":"6","d":"7","e":1.0,"f":"aGk=","g":[1]})"},
        {"a: &x [1, {b: 2}]\nc: *x\n", R"({"a":[1,{"b":2}],"c":[1,{"b":2}]})"},
        {"a: |\n  x\n  y\nb: >-\n  p\n  q\nc: \"\\_\\N\\u2028\"\n", "{\"a\":\"x\\ny\\n\",\"b\":\"p q\",\"c\":\"\u00a0\u0085\u2028\"}"},
        {"~: 1\n1: 2\ntrue: 3\n0x1F: 4\n", R"({"0x1F":4,"1":2,"null":1,"true":3})"},
        // A key is the scalar's own text, whether written out or through an alias.
        {"a: &x 1e0\n*x : b\n", R"({"1e0":"b","a":1.0})"},
        {"a: &x 0x10\n*x : b\n", R"({"0x10":"b","a":16})"},
        {"- &x ~\n- &y 'q'\n- {*x : 1, *y : 2}\n", R"([null,"q",{"null":1,"q":2}])"},
        {"\xEF\xBB\xBF# comment\nx: 1 # trailing\n", R"({"x":1})"},
        {"---\n- a\n...\n", R"(["a"])"},
        {"{}", "{}"},
        {"# nothing but a comment\n", "null"},
        // Blank text is the caller's default.
        {"", "\"BLANK\""},
        {" \n\t\r\n\u3000\u2028", "\"BLANK\""},
        {"\xEF\xBB\xBF  \n", "\"BLANK\""},
    };
    // The YAML text is printed on failure, since the expected JSON alone does not show which input
    // went wrong.
    for (const auto& [text, json] : cases) EXPECT_EQ(read(text), json) << text;

    // This call passes no default, unlike read(). JSON text cannot hold infinity or NaN, so these
    // values are checked as doubles, with isnan because NaN never equals itself.
    const Json special = readYamlText("[.inf, -.Inf, .NaN]");
    EXPECT_EQ(special[0].get<double>(), INFINITY);
    EXPECT_EQ(special[1].get<double>(), -INFINITY);
    EXPECT_TRUE(std::isnan(special[2].get<double>()));
}

// Each expected message is the full text after "error: ", position included, so a change to the
// wording or to the counting of lines and columns shows up here.
TEST(YamlReader, ReportsWhatIsWrongAndWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"a: 1\nb: \xff\n", "stream did not contain valid UTF-8"},
        {"a: \xed\xa0\x80\n", "stream did not contain valid UTF-8"},
        // NUL is not YAML text, and must not pass for UTF-16 or UTF-32 either.
        {std::string("a\0b\0", 4), "invalid YAML: the text holds a NUL character at line 1 column 2"},
        {std::string("-\0 \0x\0:\0 \0y\0", 12), "invalid YAML: the text holds a NUL character at line 1 column 2"},
        {std::string("\0\0\0a", 4), "invalid YAML: the text holds a NUL character at line 1 column 1"},
        {std::string("a: 1\nb: \"x\0\"\n", 12), "invalid YAML: the text holds a NUL character at line 2 column 6"},
        {"a: [1\nb: 2\n", "end of sequence flow not found at line 2 column 2"},
        {"a:\n  - b\n c: 1\n", "end of map not found at line 3 column 2"},
        {"a: b: c\n", "illegal map value at line 1 column 5"},
        {"a: *nope\n", "the referenced anchor is not defined at line 1 column 4"},
        {"a: &x [1, *x]\n", "cannot convert YAML: an alias refers to the node that contains it at line 1 column 11"},
        {"[a]: 1\n", "cannot convert YAML: a mapping key is a collection, not a scalar at line 1 column 1"},
        {"a: 1\na: 2\n", "cannot convert YAML: duplicate mapping key \"a\" at line 2 column 1"},
        {"a\n---\nb\n", "cannot convert YAML: the file holds more than one document at line 2 column 1"},
        {"!!int x\n", "cannot convert YAML: invalid value for !!int: \"x\" at line 1 column 1"},
        {[] { std::string s; for (int i = 0; i < 600; ++i) s += "- "; return s + "x\n"; }(),
         "nesting too deep at line 1 column 1000"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(read(text), "error: " + message) << text;
}

// a0 holds ten scalars, and each later level holds ten aliases to the level before it, so a8
// stands for 10^9 scalars while the text stays a few hundred bytes.
TEST(YamlReader, AliasesCannotBlowUp) {
    // Each level refers ten times to the one before: 10^9 values in a few hundred bytes.
    std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    // The loop builds a1 to a8: each line is "aN: &aN [*aM, ...]" with ten aliases, where M is N -
    // 1.
    for (int i = 1; i < 9; ++i) {
        const std::string previous = "*a" + std::to_string(i - 1);
        std::string items = previous;
        for (int j = 1; j < 10; ++j) items += ", " + previous;
        bomb += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + items + "]\n";
    }
    // Only the start of the message is fixed, so any position that follows it is not checked.
    EXPECT_THAT(read(bomb), ::testing::StartsWith("error: cannot convert YAML: aliases expand to too many values"));
}

}  // namespace
}  // namespace ts

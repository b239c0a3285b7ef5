/*
 * Tests toYaml by exact text. One test covers block layout, key order and number format. One
 * covers which strings are quoted and how, each checked both as a value and as a key. One covers
 * long keys written as explicit entries. One covers the values it refuses: nesting past the limit
 * and invalid UTF-8.
 */
#include <gtest/gtest.h>

#include "core/command_error.h"
#include "storage/yaml_document.h"

namespace ts {
namespace {

TEST(YamlWriter, LaysOutDocumentsInBlockStyle) {
    // Keys come out in byte order, for example "B" (0x42) before "_" (0x5F) before "a" (0x61)
    // before "é" (lead byte 0xC3). Empty collections are written as [] and {}. A sequence under a
    // key starts at the key's own indentation. Floats keep ".0" when whole, and large or small
    // ones take an exponent, such as 1e300 as 1.0e+300.
    const std::pair<Json, std::string> cases[] = {
        {Json::array(), "[]\n"},
        {Json::object(), "{}\n"},
        {nullptr, "null\n"},
        {Json::parse(R"([{"title": "買い物", "id": "a1", "done": false}])"),
         "- done: false\n  id: a1\n  title: 買い物\n"},
        {Json::parse(R"({"activeMemoId": 2, "activeFolderId": 1, "folders": [{"id": 1, "name": "メモ"}],
                         "memos": [], "extra": {"deep": {"x": [true, null]}, "e": {}}})"),
         "activeFolderId: 1\n"
         "activeMemoId: 2\n"
         "extra:\n"
         "  deep:\n"
         "    x:\n"
         "    - true\n"
         "    - null\n"
         "  e: {}\n"
         "folders:\n"
         "- id: 1\n"
         "  name: メモ\n"
         "memos: []\n"},
        {Json::parse(R"([[1, [2, 3]], [], {}, [{"a": [{"b": 1}]}]])"),
         "- - 1\n"
         "  - - 2\n"
         "    - 3\n"
         "- []\n"
         "- {}\n"
         "- - a:\n"
         "    - b: 1\n"},
        {Json::parse(R"({"B": 1, "a": 2, "é": 3, "_": 4})"), "B: 1\n_: 4\na: 2\né: 3\n"},
        {Json::parse(R"([1, -7, 18446744073709551615, -9223372036854775808, 1.0, -0.5, 1e300, 1e-7, 0.1, -0.0])"),
         "- 1\n- -7\n- 18446744073709551615\n- -9223372036854775808\n- 1.0\n- -0.5\n- 1.0e+300\n- 1.0e-07\n- "
         "0.1\n- -0.0\n"},
        {"a long line " + std::string(300, 'x'), "a long line " + std::string(300, 'x') + "\n"},
    };
    // Every expected text ends with exactly one line break.
    for (const auto& [value, yaml] : cases) EXPECT_EQ(toYaml(value), yaml) << value.dump();
}

// Strings that could read as another type or as YAML syntax are single-quoted, with ' doubled.
// Strings that hold control, break or special characters are double-quoted with escapes. Anything
// else stays plain.
TEST(YamlWriter, QuotesEveryStringAnotherReaderWouldTakeForSomethingElse) {
    const std::pair<std::string, std::string> cases[] = {
        // Other types under YAML 1.2 or 1.1.
        {"true", "'true'"}, {"False", "'False'"}, {"yes", "'yes'"}, {"No", "'No'"}, {"ON", "'ON'"},
        {"off", "'off'"}, {"y", "'y'"}, {"N", "'N'"}, {"null", "'null'"}, {"NULL", "'NULL'"}, {"~", "'~'"},
        {"", "''"}, {"123", "'123'"}, {"0x1F", "'0x1F'"}, {"0o17", "'0o17'"}, {"017", "'017'"},
        {"0b101", "'0b101'"}, {"1_000", "'1_000'"}, {".5", "'.5'"}, {"1e3", "'1e3'"}, {"+1", "'+1'"},
        {"-1.5", "'-1.5'"}, {".inf", "'.inf'"}, {"-.INF", "'-.INF'"}, {".nan", "'.nan'"}, {"15:00", "'15:00'"},
        {"190:20:30", "'190:20:30'"}, {"2025-07-10", "'2025-07-10'"}, {"2001-12-14 21:59:43.10 -5", "'2001-12-14 21:59:43.10 -5'"},
        {"2025-07-10T03:04:05.123Z", "'2025-07-10T03:04:05.123Z'"}, {"=", "'='"}, {"<<", "'<<'"},
        // Blanks at the ends, indicators, comment and mapping look-alikes.
        {" lead", "' lead'"}, {"trail ", "'trail '"}, {"\u3000全角", "'\u3000全角'"}, {"x\u00a0", "'x\u00a0'"},
        {"-x", "'-x'"}, {"- x", "'- x'"}, {"? x", "'? x'"}, {":x", "':x'"}, {"a: b", "'a: b'"},
        {"a #b", "'a #b'"}, {"a:", "'a:'"}, {"#x", "'#x'"}, {"&a", "'&a'"}, {"*a", "'*a'"}, {"!a", "'!a'"},
        {"|", "'|'"}, {">", "'>'"}, {"%x", "'%x'"}, {"@x", "'@x'"}, {"`x", "'`x'"}, {"[a]", "'[a]'"},
        {"{a}", "'{a}'"}, {",", "','"}, {"...", "'...'"}, {"... x", "'... x'"}, {"---", "'---'"},
        {"'q'", "'''q'''"}, {"\"q\"", "'\"q\"'"}, {"O'Reilly: x", "'O''Reilly: x'"},
        // Characters that must be escaped, line breaks first of all.
        {"a\nb", "\"a\\nb\""}, {"end\n\n", "\"end\\n\\n\""}, {"\ttab", "\"\\ttab\""}, {"cr\r", "\"cr\\r\""},
        {std::string("nul\0", 4), "\"nul\\0\""}, {"\x1b", "\"\\e\""}, {"\x7f", "\"\\x7F\""},
        {"\u0085", "\"\\x85\""}, {"\u2028", "\"\\u2028\""}, {"\u2029", "\"\\u2029\""}, {"\ufeffbom", "\"\\uFEFFbom\""},
        {"\uffff", "\"\\uFFFF\""}, {"q\"\\\n", "\"q\\\"\\\\\\n\""},
        // Plain: nothing to misread.
        {"明日15時 打ち合わせ", "明日15時 打ち合わせ"}, {"3時", "3時"}, {"a,b", "a,b"}, {"a#b", "a#b"},
        {"a:b", "a:b"}, {"it's", "it's"}, {"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
        {"Yesterday", "Yesterday"}, {"a - b", "a - b"}, {"😀", "😀"},
    };
    for (const auto& [text, written] : cases) {
        // A lone string is written as itself plus a line break.
        EXPECT_EQ(toYaml(Json(text)), written + "\n") << text;
        // As a key, the same string must be written in exactly the same way, followed by ": 1".
        EXPECT_EQ(toYaml(Json{{text, 1}}), written + ": 1\n") << text;  // keys alike
    }
}

TEST(YamlWriter, LongKeysAreWrittenExplicitly) {
    // Long enough that the writer uses an explicit "? " entry instead of an implicit key.
    const std::string key(1500, 'k');
    EXPECT_EQ(toYaml(Json{{key, 1}}), "? " + key + "\n: 1\n");
    // The value of an explicit entry follows its ":" line; a collection value starts on the next
    // line, and a short key such as z is written implicitly again.
    EXPECT_EQ(toYaml(Json{{key, {1, 2}}, {"z", {{"a", 1}}}}), "? " + key + "\n:\n- 1\n- 2\nz:\n  a: 1\n");
}

TEST(YamlWriter, RefusesWhatCouldNotBeReadBack) {
    // The deepest value that is written reads back; one level more is refused.
    Json deep = 1;
    // Nesting alternates objects (even i) and arrays (odd i), kMaxYamlNesting levels in all. That
    // is the deepest the writer accepts, and it must read back equal.
    for (int i = 0; i < kMaxYamlNesting; ++i) deep = i % 2 ? Json::array({deep}) : Json{{"k", deep}};
    EXPECT_EQ(readYamlText(toYaml(deep)), deep);
    // One more array level makes toYaml throw, with a message that states the limit.
    deep = Json::array({deep});
    try {
        toYaml(deep);
        ADD_FAILURE() << "no failure";
    } catch (const CommandError& e) {
        EXPECT_STREQ(e.what(), "cannot write YAML: the value is nested more than 400 levels deep");
    }
    // 0xFF can never appear in UTF-8, so a string holding it is refused.
    EXPECT_THROW(toYaml(Json("bad \xff byte")), CommandError);
}

}  // namespace
}  // namespace ts

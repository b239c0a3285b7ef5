// The fast reader against the general one: whatever toYaml() writes it must
// take and read to the very value the general reader gives; anything else it
// must leave alone or read identically.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/command_error.h"
#include "storage/yaml_document.h"
#include "storage/yaml_fast_reader.h"
#include "storage/yaml_value_generator.h"

namespace ts {
namespace {

// The general reader's value, as dump() text (which tells 1 from 1.0) or the
// error. A document marker in front is something only the general reader
// takes, and reads as if it were not there.
std::string general(const std::string& text) {
    const std::string marked = "---\n" + text;
    EXPECT_FALSE(fastReadYaml(marked)) << text;
    try {
        return readYamlText(marked).dump();
    } catch (const CommandError& e) {
        return std::string("error: ") + e.what();
    }
}

// Checks that `value`, as written, is taken and reads back as itself and as the general reader reads it.
void expectWrittenReadsBack(const Json& value) {
    const std::string yaml = toYaml(value);
    const std::optional<Json> fast = fastReadYaml(yaml);
    ASSERT_TRUE(fast) << "declined:\n" << yaml;
    EXPECT_EQ(fast->dump(), value.dump()) << yaml;
    EXPECT_EQ(fast->dump(), general(yaml)) << yaml;
}

TEST(YamlFastReader, ReadsWhatTheWriterWritesAsTheGeneralReaderDoes) {
    test::Generator gen(1234);
    for (int i = 0; i < 2000; ++i) expectWrittenReadsBack(gen.value(0));

    const std::string edges[] = {"true", "015", "1_000", "15:00", "2025-07-10", " a", "a ", "- x", "a: b", "#",
                                 "",     "null", "~",   "? x",   "'a'",       "a\"b", "\\", "[]", "{}", "-"};
    for (const std::string& s : edges) {
        expectWrittenReadsBack(s);
        expectWrittenReadsBack(Json{{s, s}, {"k" + s, Json::array({s, Json::array({s}), Json{{s, nullptr}}})}});
    }
    using namespace std::string_literals;
    const std::string escaped = "\0\a\b\t\n\v\f\r\x1b\"\\\x7f\u0085\u2028\u2029\ufeff\ufffe\uffff"s;
    expectWrittenReadsBack(Json{{escaped, escaped + "x"}});
    expectWrittenReadsBack(Json::array({1.0, 1e300, -0.0, -1.5e-300, 5e-324, 0, -1,
                                        std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::uint64_t>::max(), 18446744073709551615.0 * 4}));
    expectWrittenReadsBack(Json::array({Json::array(), Json::object(), nullptr, true, false}));

    // Keys too long to be implicit are written as explicit entries, in every position.
    for (const std::string& longKey : {std::string(1500, 'k'), std::string(1200, 'q') + "\n", "'" + std::string(999, 'a')}) {
        const Json entries = {{longKey, {1, {{"a", 2}}}}, {"z", {{"b", {{longKey, "v"}}}}}};
        expectWrittenReadsBack(entries);
        expectWrittenReadsBack(Json::array({entries, Json{{longKey, nullptr}}}));
    }

    // The deepest value the writer writes, both collections alternating.
    Json deep = "bottom";
    for (int i = 0; i < kMaxYamlNesting; ++i) deep = i % 3 ? Json::array({deep, i}) : Json{{"k", deep}, {"l", i}};
    expectWrittenReadsBack(deep);

    // Not equal to themselves as JSON values, so compared on their own.
    const std::optional<Json> special = fastReadYaml(toYaml(Json{INFINITY, -INFINITY, NAN}));
    ASSERT_TRUE(special);
    EXPECT_EQ((*special)[0].get<double>(), INFINITY);
    EXPECT_EQ((*special)[1].get<double>(), -INFINITY);
    EXPECT_TRUE(std::isnan((*special)[2].get<double>()));
}

TEST(YamlFastReader, LeavesEverythingElseToTheGeneralReader) {
    const std::string declined[] = {
        // Comments, tabs, CR line ends, no final line break, blank lines.
        "# c\na: 1\n", "a: 1 # c\n", "a: 1\n# c\n", "a:\t1\n", "a:\n\tb: 1\n", "\"a\tb\"\n", "a: 1\r\n",
        "- x\r\n", "'x'\r\n", "a: 1", "a: 1\n\n", "a:\n\n  b: 1\n",
        // Anchors, aliases, tags, directives, document markers, several documents.
        "a: &x 1\nb: *x\n", "a: !!str 1\n", "!foo x\n", "%YAML 1.2\n---\na\n", "---\na: 1\n", "a: 1\n...\n",
        "a: 1\n---\nb: 2\n", "- a\n---\n- b\n",
        // Flow collections other than [] and {}, block scalars, scalars over several lines.
        "a: [1, 2]\n", "a: {b: 1}\n", "[ ]\n", "a: { }\n", "[a]: 1\n", "? [a]\n: 1\n", "[]: 1\n", "a: |\n  x\n",
        "a: >-\n  x\n", "a: b\n  c\n", "- b\n  c\n", "a: 'x\n  y'\n", "a: \"x\n  y\"\n", "a: \"x\\\n  y\"\n",
        // Other indentation and empty values.
        " a: 1\n", "a:\n    b: 1\n", "a:\n  - 1\n", "a:\n  b: 1\n   c: 2\n", "a:\n  b: 1\n c: 2\n", "- a: 1\n   b: 2\n",
        "-  x\n", "a:  1\n", "a:\n", "a: \n", "a:\nb: 1\n", "-\n", "- \n", "? a\n:  1\n", "? a\n  : 1\n",
        // Duplicate and unordered keys: an error, or an order the writer never makes.
        "a: 1\na: 2\n", "a: 1\n'a': 2\n", "b: 1\na: 2\n",
        // Plain scalars the writer would quote: some read as something else as keys.
        "~: 1\n", "null: 1\n", "1: 2\n", "a: yes\n", "a: 1_000\n", "a: -x\n", "a: x:\n", "a: b: c\n", "'a' : 1\n",
        "a: \u2028\n", "a: x\u00a0\n",
        // Escapes the writer does not use, ill-formed ones, characters it always escapes.
        "\"\\N\"\n", "\"\\_\"\n", "\"\\L\"\n", "\"\\U0001F600\"\n", "\"\\/\"\n", "\"\\ \"\n", "\"\\uD800\"\n",
        "\"\\x4\"\n", "\"\\xZZ\"\n", "\"a\n", "'a\n", "\"a\" b\n", "'a'b\n", "\"\u2028\"\n", "'\u0085'\n",
        "'\x7f'\n",
        // An implicit key longer than the writer makes, nesting deeper than it writes.
        std::string(1001, 'k') + ": 1\n",
        [] {
            std::string s;
            for (int i = 0; i <= kMaxYamlNesting; ++i) s += "- ";
            return s + "x\n";
        }(),
    };
    for (const std::string& text : declined) EXPECT_FALSE(fastReadYaml(text)) << text;

    // Not as the writer would put them, but certain: read, and as the general reader reads them.
    const std::string taken[] = {
        "a: 015\nb: 0x1f\nc: 1e3\nd: ~\ne: Null\nf: TRUE\ng: -0\nh: .Inf\n",
        "- 'it''s'\n- \"\\t\\x41\\u00e9\\u3042\\\"\"\n- \"plain\"\n- '#'\n",
        "? short\n: 1\n'x':\n- \"y\"\n",
        "'k': {}\n\"l\": []\n",
    };
    for (const std::string& text : taken) {
        const std::optional<Json> fast = fastReadYaml(text);
        ASSERT_TRUE(fast) << text;
        EXPECT_EQ(fast->dump(), general(text)) << text;
    }
}

}  // namespace
}  // namespace ts

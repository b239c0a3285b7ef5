// Generated values written as YAML must read back exactly: with our own
// reader, and with PyYAML (a YAML 1.1 reader), both its pure and its libyaml
// loader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "storage/test_files.h"
#include "storage/yaml_document.h"
#include "storage/yaml_value_generator.h"

namespace ts {
namespace {

using test::Generator;
using test::kEdgeStrings;

// A fixed seed gives the same 3000 values on every run, so a failure can be repeated.
TEST(YamlRoundTrip, GeneratedValuesReadBackExactly) {
    Generator gen(20250710);
    for (int i = 0; i < 3000; ++i) {
        const Json value = gen.value(0);
        const std::string yaml = toYaml(value);
        Json back;
        // Any std::exception is caught here, not only CommandError, so a value that cannot be read
        // back is reported together with its YAML, and the loop goes on to the next value.
        try {
            back = readYamlText(yaml);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << yaml;
            continue;
        }
        // dump() text tells 1 from 1.0, and ASSERT stops at the first value that comes back
        // different.
        ASSERT_EQ(back.dump(), value.dump()) << yaml;
    }
    // Infinity and NaN are checked on their own because they have no JSON text and NaN never
    // equals itself.
    for (double d : {INFINITY, -INFINITY}) EXPECT_EQ(readYamlText(toYaml(Json{d}))[0].get<double>(), d);
    EXPECT_TRUE(std::isnan(readYamlText(toYaml(Json{NAN}))[0].get<double>()));
}

TEST(YamlRoundTrip, AYaml11ReaderReadsTheSameValues) {
#ifdef _WIN32
    GTEST_SKIP() << "the reference reader is PyYAML on the Linux host, which a Windows process cannot start";
#else
    test::TempDir dir;
    Generator gen(7);
    std::vector<Json> values;
    // Each edge string appears both as a key and as a value.
    for (const std::string& edge : kEdgeStrings) values.push_back(Json{{edge, edge}});
    for (int i = 0; i < 400; ++i) values.push_back(gen.value(0));
    // A 1500-character key, which the writer turns into an explicit "? " entry.
    values.push_back(Json{{std::string(1500, 'k'), {{"a", {1, 2}}}}, {"z", 1}});
    // Each file is named by its index, and the script below opens the same names.
    for (std::size_t i = 0; i < values.size(); ++i)
        test::writeBytes(dir / (std::to_string(i) + ".yaml"), toYaml(values[i]));

    // For each file, the script runs both loaders. For each loader it prints one line: the JSON
    // text of the value if every key is a string and every value is a plain type, or else the
    // loader name and the error, with its newlines replaced.
    test::writeBytes(dir / "read.py", R"(
import json, os, sys, yaml

def plain(v):
    if isinstance(v, dict):
        for k, x in v.items():
            if not isinstance(k, str):
                raise TypeError('key %r' % (k,))
            plain(x)
    elif isinstance(v, list):
        for x in v:
            plain(x)
    elif not (v is None or isinstance(v, (bool, int, float, str))):
        raise TypeError('value %r' % (v,))

folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    with open(os.path.join(folder, '%d.yaml' % i), encoding='utf-8') as f:
        text = f.read()
    for loader in (yaml.SafeLoader, yaml.CSafeLoader):
        try:
            v = yaml.load(text, Loader=loader)
            plain(v)
            print(json.dumps(v, allow_nan=False))
        except Exception as e:
            print('%s %s: %s' % (loader.__name__, type(e).__name__, str(e).replace('\n', ' ')))
)");
    const std::string command =
        "/usr/bin/python3 " + (dir / "read.py").string() + " " + dir.path().string() + " " + std::to_string(values.size());
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines;
    std::string line;
    // Lines are split on '\n'. Any text after the last newline is never pushed, so the script must
    // end every result with a line break.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    ASSERT_EQ(::pclose(pipe), 0) << "python3 with PyYAML is needed (/usr/bin/python3, python3-yaml)";
    ASSERT_EQ(lines.size(), 2 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t loader = 0; loader < 2; ++loader) {
            const std::string& got = lines[2 * i + loader];
            // An error line is not JSON and parses as discarded; the raw line is then compared
            // instead, so the failure shows the loader's message.
            const Json parsed = Json::parse(got, nullptr, false);
            EXPECT_EQ(parsed.is_discarded() ? got : parsed.dump(), values[i].dump()) << toYaml(values[i]);
        }
#endif
}

}  // namespace
}  // namespace ts

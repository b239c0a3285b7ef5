#include "ai/plugin_list.h"

#include <gtest/gtest.h>

#include "core/command_error.h"

namespace ts::ai {
namespace {

using Names = std::vector<std::string>;

TEST(PluginList, JsonOutput) {
    struct Case {
        std::string json;
        Names names;
    };
    const Case cases[] = {
        {R"([{"name":"a","enabled":false},{"id":"b"},{"plugin":7,"version":"1"}])", {"b"}},
        {R"([{"name":"x","id":"y"},{"name":1,"id":"z"},{"plugin":"p","enabled":true}])", {"x", "z", "p"}},
        {R"([{"name":"kept","enabled":"no"},{"name":"kept","enabled":null},"s",3])", {"kept", "kept"}},
        {R"({"plugins":[{"name":"a"}]})", {}},
        {" [] \n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pluginsFromJson(c.json), c.names) << c.json;
}

TEST(PluginList, OutputThatIsNotJson) {
    for (std::string text : {"", "Plugins:\n  a", "[{\"name\":\"a\"}"}) {
        try {
            pluginsFromJson(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const CommandError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("プラグイン一覧を読み取れませんでした: ")) << e.what();
        }
    }
}

TEST(PluginList, TextOutput) {
    const std::string text =
        "Plugins\r\n"
        "github@1.2 installed, enabled\r\n"
        "slack installed\n"
        "linear installed, disabled\n"
        "\xE3\x80\x80notion\xE3\x80\x80(installed, enabled)\n"
        "github@1.2 installed, enabled";
    EXPECT_EQ(pluginsFromLines(text), (Names{"github@1.2", "notion", "github@1.2"}));
}

}  // namespace
}  // namespace ts::ai

#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/ai_commands.h"
#include "test_support.h"

namespace ts {
namespace {

// Fake "claude" and "codex" tools in a PATH of their own.
struct CliTools : ::testing::Test {
    AiServices services;
    CommandRegistry registry;
    test::TempDir dir;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        std::filesystem::create_directory(dir / "bin");
        setenv("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        registerAiCommands(registry, services);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // A tool that records its arguments in ARGS-<tool> and then runs `body`.
    void tool(const std::string& name, const std::string& body) {
        test::writeFile(dir / "bin" / name,
                        "#!/bin/sh\necho \"$@\" > '" + (dir / ("args-" + name)).string() + "'\n" + body + "\n", true);
    }
    std::string argsOf(const std::string& name) {
        test::waitForFile(dir / ("args-" + name));
        return test::readFile(dir / ("args-" + name)).value_or("(not run)");
    }
    Outcome call(const char* command, const char* provider) {
        return registry.invoke(command, {{"provider", provider}});
    }
};

TEST_F(CliTools, UnknownPlansAreRefused) {
    for (const char* provider : {"codex", "Claude", "", "claude "}) {
        EXPECT_EQ(call("ai_cli_status", provider).message, "未対応の月額プランです。");
        EXPECT_EQ(call("ai_cli_login", provider).message, "未対応の月額プランです。");
        EXPECT_EQ(call("ai_plugin_list", provider).message, "プラグイン一覧は月額プラン接続で利用できます。");
    }
}

TEST_F(CliTools, StatusFollowsTheExitCode) {
    struct Case {
        const char* provider;
        const char* tool;
        const char* body;
        Json result;
        const char* args;
    };
    const Case cases[] = {
        {"claude", "claude", "exit 0", {{"installed", true}, {"authenticated", true}}, "auth status\n"},
        {"claude", "claude", "echo 'Not logged in'; exit 1", {{"installed", true}, {"authenticated", false}}, "auth status\n"},
        {"chatgpt", "codex", "exit 0", {{"installed", true}, {"authenticated", true}}, "login status\n"},
    };
    for (const Case& c : cases) {
        tool(c.tool, c.body);
        Outcome o = call("ai_cli_status", c.provider);
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_EQ(o.value, c.result) << c.body;
        EXPECT_EQ(argsOf(c.tool), c.args);
    }
}

TEST_F(CliTools, MissingOrStuckTools) {
    Outcome absent = call("ai_cli_status", "claude");
    ASSERT_TRUE(absent.ok) << absent.message;
    EXPECT_EQ(absent.value, (Json{{"installed", false}, {"authenticated", false}}));
    EXPECT_EQ(call("ai_cli_login", "claude").message, "公式CLIが見つかりません。先にインストールしてください。");
    EXPECT_EQ(call("ai_plugin_list", "claude").message,
              "プラグイン一覧を取得できませんでした: No such file or directory (os error 2)");

    test::writeFile(dir / "bin" / "codex", "#!/bin/sh\n");  // not executable
    EXPECT_EQ(call("ai_cli_status", "chatgpt").message,
              "接続状態を確認できませんでした: Permission denied (os error 13)");
    EXPECT_EQ(call("ai_cli_login", "chatgpt").message, "ログインを開始できませんでした: Permission denied (os error 13)");

    // Past the limit the command gives up and leaves the tool running.
    services.statusLimit = services.pluginListLimit = std::chrono::milliseconds(300);
    tool("claude", "exec sleep 3");
    EXPECT_EQ(call("ai_cli_status", "claude").message, "接続状態の確認がタイムアウトしました");
    EXPECT_EQ(call("ai_plugin_list", "claude").message, "プラグイン一覧の取得がタイムアウトしました");
}

TEST_F(CliTools, LoginStartsTheToolAndReturnsAtOnce) {
    tool("claude", "exec sleep 3");
    Outcome o = call("ai_cli_login", "claude");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_TRUE(o.value.is_null());
    EXPECT_EQ(argsOf("claude"), "auth login\n");
    tool("codex", "exit 1");
    EXPECT_TRUE(call("ai_cli_login", "chatgpt").ok);
    EXPECT_EQ(argsOf("codex"), "login\n");
}

TEST_F(CliTools, PluginListReadsEachToolsOutput) {
    tool("claude", R"(cat <<'OUT'
[{"name":"off","enabled":false},{"id":"by-id"},{"version":"1"},{"name":"日本語"}]
OUT)");
    Outcome json = call("ai_plugin_list", "claude");
    ASSERT_TRUE(json.ok) << json.message;
    EXPECT_EQ(json.value, Json::array({"by-id", "日本語"}));
    EXPECT_EQ(argsOf("claude"), "plugin list --json\n");

    tool("codex", R"(printf 'github installed, enabled\r\nslack installed\n'
echo "$PYTHONUTF8$PYTHONIOENCODING installed, enabled" >&2
echo "$PYTHONUTF8$PYTHONIOENCODING installed, enabled")");
    Outcome text = call("ai_plugin_list", "chatgpt");
    ASSERT_TRUE(text.ok) << text.message;
    EXPECT_EQ(text.value, Json::array({"github", "1utf-8"}));
    EXPECT_EQ(argsOf("codex"), "plugin list\n");

    tool("claude", "echo 'not json'");
    EXPECT_TRUE(call("ai_plugin_list", "claude").message.starts_with("プラグイン一覧を読み取れませんでした: "));
    tool("claude", "echo '[{\"name\":\"a\"}]'; printf '  unknown command \"plugin\"\\n\\377\\n' >&2; exit 2");
    EXPECT_EQ(call("ai_plugin_list", "claude").message,
              "プラグイン一覧を取得できませんでした: unknown command \"plugin\"\n\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ts

// The AI commands as their first users see them: through tessarindo-invoke,
// in a process of its own, with a Secret Service on a private session bus
// (on Windows the Credential Manager of the Wine prefix).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "fake_api_server.h"
#include "platform/process.h"
#include "platform/process_drain.h"
#include "support/wine.h"

namespace ts {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

struct Invocation {
    std::vector<std::string> events;  // "NAME PAYLOAD"
    std::string answer;               // "ok RESULT" or "error MESSAGE"
};

Invocation invoke(const std::vector<std::string>& args, const Env& env = {}) {
    ProcessSpec spec;
    spec.program = TESSARINDO_INVOKE;
    spec.args = args;
    spec.extraEnv = env;
    spec.out = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    ProcessDrain out(child->takeStdout());
    child->wait();
    Invocation result;
    std::string text = out.wait().bytes;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (line.starts_with("event "))
            result.events.push_back(line.substr(6));
        else
            result.answer = line;
    }
    return result;
}

std::string ok(const Json& value) { return "ok " + value.dump(); }
std::string error(const std::string& message) { return "error " + Json(message).dump(); }

#ifdef _WIN32
// The Windows credential store is the user's own: only a Wine prefix made
// for the tests may have its key replaced.
class PrivateSecretService {
public:
    std::string problem() const {
        return test::underWine() ? "" : "would replace the Windows user's own API key in the Credential Manager";
    }
    Env env() const { return {}; }
};
#else
// A session bus of our own with an unlocked gnome-keyring on it, so the
// tests never touch the user's real keyring.
class PrivateSecretService {
public:
    PrivateSecretService() {
        for (const char* sub : {"home", "data", "run"}) mkdir((dir_ / sub).c_str(), 0700);
        ProcessSpec bus;
        bus.program = "dbus-daemon";
        bus.searchPath = true;
        bus.args = {"--session", "--nofork", "--print-address=1"};
        bus.out = Stdio::Pipe;
        try {
            bus_ = ChildProcess::start(bus);
        } catch (const ProcessError& e) {
            problem_ = std::string("dbus-daemon: ") + e.what();
            return;
        }
        PipeEnd out = bus_->takeStdout();
        char c;
        std::string address;
        while (out.read(&c, 1) == 1 && c != '\n') address += c;
        env_ = {{"DBUS_SESSION_BUS_ADDRESS", address}, {"HOME", (dir_ / "home").string()},
                {"XDG_DATA_HOME", (dir_ / "data").string()}, {"XDG_RUNTIME_DIR", (dir_ / "run").string()}};
        ProcessSpec keyring;
        keyring.program = "/bin/sh";
        keyring.args = {"-c", "printf test | gnome-keyring-daemon --unlock --components=secrets"};
        keyring.extraEnv = env_;
        if (address.empty() || ChildProcess::start(keyring)->wait() != 0) problem_ = "gnome-keyring-daemon did not start";
    }
    ~PrivateSecretService() {
        if (bus_) {
            bus_->terminate();
            bus_->wait();
        }
    }
    const std::string& problem() const { return problem_; }
    const Env& env() const { return env_; }

private:
    test::TempDir dir_;
    std::unique_ptr<ChildProcess> bus_;
    Env env_;
    std::string problem_;
};
#endif

TEST(Invoke, KeyVaultAndMessagesApiEndToEnd) {
    PrivateSecretService secrets;
    if (!secrets.problem().empty()) GTEST_SKIP() << secrets.problem();
    const Env env = secrets.env();
    test::FakeApiServer server;
    const std::string api = server.scenario(
        "e2e", {{"chunks", Json::array({{{"text", test::deltaLine("こんにちは")}}, {{"text", test::deltaLine("!")}}})}});
    const std::string sendArgs = R"({"messages":[{"role":"user","content":"hi"}],"system":"","images":null})";
    auto send = [&] { return invoke({"--api-url", api, "ai_send", sendArgs}, env); };

    EXPECT_EQ(invoke({"ai_has_key"}, env).answer, ok(false));
    EXPECT_EQ(send().answer, error("APIキーが未設定です。/key <APIキー> で登録してください。"));
    EXPECT_FALSE(server.request("e2e"));

    EXPECT_EQ(invoke({"ai_set_key", R"({"key":" sk-ant-first\n"})"}, env).answer, ok(nullptr));
    EXPECT_EQ(invoke({"ai_set_key", R"({"key":"\u3000sk-ant-e2e-key\t"})"}, env).answer, ok(nullptr));
    EXPECT_EQ(invoke({"ai_set_key", R"({"key":"sk-ant"})"}, env).answer,
              error("APIキーの形式が正しくありません(sk-ant- で始まる文字列を指定してください)"));
    EXPECT_EQ(invoke({"ai_has_key"}, env).answer, ok(true));

    Invocation answer = send();
    EXPECT_EQ(answer.events, (std::vector<std::string>{"ai:delta \"こんにちは\"", "ai:delta \"!\"", "ai:done null"}));
    EXPECT_EQ(answer.answer, ok(nullptr));
    EXPECT_EQ((*server.request("e2e"))["headers"]["x-api-key"], "sk-ant-e2e-key");

    for (int i = 0; i < 2; ++i) EXPECT_EQ(invoke({"ai_delete_key"}, env).answer, ok(nullptr));
    EXPECT_EQ(invoke({"ai_has_key"}, env).answer, ok(false));
}

TEST(Invoke, UnreachableCredentialStore) {
    TS_SKIP_ON_WINDOWS("the Credential Manager is part of Windows and cannot be made unreachable");
    const Env env = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}};
    const std::string why = error("Could not connect: No such file or directory");
    EXPECT_EQ(invoke({"ai_set_key", R"({"key":"sk-ant-x"})"}, env).answer, why);
    EXPECT_EQ(invoke({"ai_delete_key"}, env).answer, why);
    EXPECT_EQ(invoke({"ai_has_key"}, env).answer, ok(false));
    EXPECT_EQ(invoke({"ai_send", R"({"messages":[],"system":""})"}, env).answer, why);
}

#ifdef _WIN32
// The process tests' child helper, as cmd reads a path.
std::string helper() {
    std::string path = TESSARINDO_CHILD_HELPER;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(Invoke, CliRunsAndTheirCancel) {
    Invocation done = invoke({"ai_send_cli", Json{{"command", helper() + " echo"}, {"prompt", "it's %PATH%\n"}}.dump()});
    EXPECT_EQ(done.events, (std::vector<std::string>{"ai:delta \"it's %PATH%\\n\"", "ai:done null"}));
    EXPECT_EQ(done.answer, ok(nullptr));

    test::TempDir dir;
    const std::string sleeper = helper() + " sleep \"" + (dir / "pid").string() + "\"";
    Invocation stopped =
        invoke({"--cancel-after", "1000", "ai_send_cli", Json{{"command", helper() + " hex 0 41& " + sleeper}, {"prompt", ""}}.dump()});
    EXPECT_EQ(stopped.events, std::vector<std::string>{"ai:delta \"A\""});
    EXPECT_EQ(stopped.answer, error("応答を停止しました"));
}

TEST(Invoke, CliToolChecks) {
    test::TempDir bin;
    test::writeFile(bin / "claude.cmd", "@echo off\r\nif \"%1\"==\"plugin\" echo [{\"name\":\"p\"}]\r\nexit /b 0\r\n");
    const Env env = {{"PATH", bin.path().string() + ";" + std::getenv("PATH")}};
#else
TEST(Invoke, CliRunsAndTheirCancel) {
    Invocation done = invoke({"ai_send_cli", R"({"command":"tr a-z A-Z","prompt":"it's $(id)\n"})"});
    EXPECT_EQ(done.events, (std::vector<std::string>{"ai:delta \"IT'S $(ID)\\n\"", "ai:done null"}));
    EXPECT_EQ(done.answer, ok(nullptr));

    Invocation stopped =
        invoke({"--cancel-after", "1000", "ai_send_cli", R"({"command":"printf A; exec sleep 30","prompt":""})"});
    EXPECT_EQ(stopped.events, std::vector<std::string>{"ai:delta \"A\""});
    EXPECT_EQ(stopped.answer, error("応答を停止しました"));

    EXPECT_EQ(invoke({"ai_send_cli", R"({"command":"x"})"}).answer,
              error("invalid args `prompt` for command `ai_send_cli`: command ai_send_cli missing required key prompt"));
}

TEST(Invoke, CliToolChecks) {
    test::TempDir bin;
    test::writeFile(bin / "claude", "#!/bin/sh\n[ \"$1\" = plugin ] && echo '[{\"name\":\"p\"}]'\nexit 0\n", true);
    const Env env = {{"PATH", bin.path().string() + ":/usr/bin:/bin"}};
#endif
    EXPECT_EQ(invoke({"ai_cli_status", R"({"provider":"claude"})"}, env).answer,
              ok({{"authenticated", true}, {"installed", true}}));
    EXPECT_EQ(invoke({"ai_cli_status", R"({"provider":"chatgpt"})"}, env).answer,
              ok({{"authenticated", false}, {"installed", false}}));
    EXPECT_EQ(invoke({"ai_cli_login", R"({"provider":"claude"})"}, env).answer, ok(nullptr));
    EXPECT_EQ(invoke({"ai_plugin_list", R"({"provider":"claude"})"}, env).answer, ok(Json::array({"p"})));
    EXPECT_EQ(invoke({"ai_plugin_list", R"({"provider":"gemini"})"}, env).answer,
              error("プラグイン一覧は月額プラン接続で利用できます。"));
}

}  // namespace
}  // namespace ts

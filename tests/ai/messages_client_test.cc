#include <gtest/gtest.h>

#include <future>

#include "ai/ai_commands.h"
#include "fake_api_server.h"

namespace ts {
namespace {

using test::deltaLine;
using Deltas = std::vector<std::string>;

const char* kStopped = "応答を停止しました";
const char* kNoKey = "APIキーが未設定です。/key <APIキー> で登録してください。";

// One piece of the body, sent as raw bytes (it may end inside a character).
Json chunk(const std::string& bytes, double delay = 0) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) (hex += digits[b >> 4]) += digits[b & 15];
    return {{"hex", hex}, {"delay", delay}};
}

struct MessagesApi : ::testing::Test {
    static inline std::unique_ptr<test::FakeApiServer> server;
    static void SetUpTestSuite() { server = std::make_unique<test::FakeApiServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    test::FakeCredentialStore store;
    test::RecordingEvents events;
    AiServices services;
    CommandRegistry registry;
    Json args = {{"messages", Json::array({{{"role", "user"}, {"content", "こんにちは"}}})}, {"system", "be brief"}};

    void SetUp() override {
        store.entries[{"Tessarindo", "anthropic-api-key"}] = "sk-ant-test-key";
        services.credentials = &store;
        services.events = &events;
        registerAiCommands(registry, services);
    }
    // Points the client at a fresh scenario named after the test.
    std::string use(const Json& scenario, const std::string& suffix = "") {
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
        services.apiBaseUrl = server->scenario(name, scenario);
        return name;
    }
    Outcome send() { return registry.invoke("ai_send", args); }
    std::future<Outcome> sendInBackground() {
        return std::async(std::launch::async, [this] { return send(); });
    }
    std::string name;
};

TEST_F(MessagesApi, StreamsTheAnswerAndSendsTheFixedRequest) {
    use({{"chunks", {chunk("event: message_start\ndata: {\"type\":\"message_start\"}\n\n" + deltaLine("日本")),
                     chunk(deltaLine("語です") + ": ping\n"),
                     chunk("data: {\"type\":\"message_stop\"}\n")}}});
    args["images"] = Json::array({{{"mediaType", "image/png"}, {"data", "iVBOR"}}});
    Outcome o = send();
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_TRUE(o.value.is_null());
    EXPECT_EQ(events.all(), (std::vector<std::pair<std::string, Json>>{
                                {"ai:delta", "日本"}, {"ai:delta", "語です"}, {"ai:done", nullptr}}));

    Json request = *server->request(name);
    EXPECT_EQ(request["path"], "/" + name + "/v1/messages");
    EXPECT_EQ(request["headers"]["x-api-key"], "sk-ant-test-key");
    EXPECT_EQ(request["headers"]["anthropic-version"], "2023-06-01");
    EXPECT_EQ(request["headers"]["content-type"], "application/json");
    EXPECT_EQ(request["body"]["model"], "claude-sonnet-5");
    EXPECT_EQ(request["body"]["system"], "be brief");
    EXPECT_EQ(request["body"]["messages"][0]["content"][1], (Json{{"type", "text"}, {"text", "こんにちは"}}));
}

TEST_F(MessagesApi, CharactersSplitAcrossChunksArriveWhole) {
    const std::string line = deltaLine("日本");
    const std::size_t cut = line.find("日") + 1;  // inside the first character
    use({{"chunks", {chunk(line.substr(0, cut)), chunk(line.substr(cut), 0.05), chunk("data: ")}}});
    // The last line has no line feed: it is dropped, and the run still ends.
    Outcome o = send();
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(events.deltas(), Deltas{"日本"});
    EXPECT_TRUE(events.sawDone());
}

TEST_F(MessagesApi, FailuresAreOneMessageAndNoDone) {
    struct Case {
        Json scenario;
        std::string message;
    };
    const Case cases[] = {
        {{{"status", 401}, {"chunks", {chunk("{\"error\":{\"message\":\"bad key\"}}")}}},
         "認証エラー: APIキーが無効です。/key で登録し直してください。"},
        {{{"status", 429}}, "レート制限に達しました。少し待ってから再送してください。"},
        {{{"status", 529}}, "APIが混雑しています。少し待ってから再送してください。"},
        {{{"status", 400}, {"chunks", {chunk("{\"type\":\"error\",\"error\":{\"message\":\"max_tokens: too large\"}}")}}},
         "APIエラー(400): max_tokens: too large"},
        {{{"status", 500}, {"chunks", {chunk(" Internal\n"), chunk("Server Error ", 0.02)}}},
         "APIエラー(500):  Internal\nServer Error "},
        {{{"status", 503}, {"chunks", {chunk("{\"error\":{\"message\":5}}")}}}, "APIエラー(503): {\"error\":{\"message\":5}}"},
        {{{"chunks", {chunk(deltaLine("部分") + "data: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\","
                                                "\"message\":\"Overloaded\"}}\n" + deltaLine("never"))}}},
         "APIエラー: Overloaded"},
        {{{"chunks", {chunk("data: {\"type\":\"error\"}\n")}}}, "APIエラー: 不明なエラー"},
    };
    int i = 0;
    for (const Case& c : cases) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        use(c.scenario, std::to_string(i++));
        Outcome o = send();
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, c.message);
        EXPECT_FALSE(fresh.sawDone());
        EXPECT_EQ(fresh.text().find("never"), std::string::npos);
    }
}

TEST_F(MessagesApi, NothingIsSentWithoutAUsableKeyOrASafeAddress) {
    struct Case {
        std::function<void()> arrange;
        std::string message;
    };
    const std::pair<std::string, std::string> entry{"Tessarindo", "anthropic-api-key"};
    const Case cases[] = {
        {[&] { store.entries.clear(); }, kNoKey},
        {[&] { store.failRead = true; }, kNoKey},
        {[&] {
             store.unreachable = true;
             store.why = "Could not connect: No such file or directory";
         },
         "Could not connect: No such file or directory"},
        {[&] { store.entries[entry] = "sk-ant-a\r\nX-Injected: 1"; },
         "接続エラー: invalid HTTP header value for x-api-key"},
        {[&] { services.apiBaseUrl = "http://example.com/" + name; },
         "APIクライアントを初期化できませんでした: refusing to send the API key to http://example.com: only HTTPS, "
         "or plain HTTP to a loopback address"},
        {[&] { services.apiBaseUrl = "ftp://127.0.0.1/" + name; },
         "APIクライアントを初期化できませんでした: refusing to send the API key to ftp://127.0.0.1: only HTTPS, "
         "or plain HTTP to a loopback address"},
    };
    int i = 0;
    for (const Case& c : cases) {
        store = test::FakeCredentialStore();
        store.entries[entry] = "sk-ant-test-key";
        use({{"chunks", {chunk(deltaLine("x"))}}}, std::to_string(i++));
        c.arrange();
        Outcome o = send();
        EXPECT_EQ(o.message, c.message);
        EXPECT_FALSE(server->request(name)) << c.message;
    }
    EXPECT_TRUE(events.all().empty());
}

TEST_F(MessagesApi, AnEmptyStoredKeyIsSentAsAnEmptyHeader) {
    store.entries[{"Tessarindo", "anthropic-api-key"}] = "";
    use({{"chunks", {chunk(deltaLine("x"))}}});
    ASSERT_TRUE(send().ok);
    EXPECT_EQ((*server->request(name))["headers"]["x-api-key"], "");
}

TEST_F(MessagesApi, TransportFailures) {
    services.apiBaseUrl = "http://127.0.0.1:1";
    Outcome refused = send();
    EXPECT_TRUE(refused.message.starts_with("接続エラー: ")) << refused.message;

    // The total limit also bounds the body.
    services.httpLimits.total = std::chrono::milliseconds(800);
    use({{"chunks", {chunk(deltaLine("first")), chunk(deltaLine("late"), 5)}}});
    Outcome slow = send();
    EXPECT_TRUE(slow.message.starts_with("受信エラー: ")) << slow.message;
    EXPECT_EQ(events.deltas(), Deltas{"first"});
    EXPECT_FALSE(events.sawDone());
}

TEST_F(MessagesApi, CancelStopsAStreamingRun) {
    use({{"chunks", {chunk(deltaLine("one")), chunk(deltaLine("two"), 5)}}});
    auto run = sendInBackground();
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_TRUE(registry.invoke("ai_cancel", Json::object()).ok);
    Outcome o = run.get();
    EXPECT_EQ(o.message, kStopped);
    EXPECT_EQ(events.deltas(), Deltas{"one"});
    EXPECT_FALSE(events.sawDone());
}

TEST_F(MessagesApi, CancelWhileWaitingForHeadersActsAtTheFirstPass) {
    use({{"header_delay", 0.3}, {"chunks", {chunk(deltaLine("one"))}}});
    auto run = sendInBackground();
    ASSERT_TRUE(server->request(name, true));
    registry.invoke("ai_cancel", Json::object());
    EXPECT_EQ(run.get().message, kStopped);
    EXPECT_TRUE(events.all().empty());

    // An error answer is reported instead.
    use({{"header_delay", 0.3}, {"status", 429}}, "error");
    run = sendInBackground();
    ASSERT_TRUE(server->request(name, true));
    registry.invoke("ai_cancel", Json::object());
    EXPECT_EQ(run.get().message, "レート制限に達しました。少し待ってから再送してください。");
}

TEST_F(MessagesApi, ACancelBeforeTheRunIsForgotten) {
    use({{"chunks", {chunk(deltaLine("fine"))}}});
    Outcome cancel = registry.invoke("ai_cancel", Json::object());
    ASSERT_TRUE(cancel.ok);
    EXPECT_TRUE(cancel.value.is_null());
    ASSERT_TRUE(send().ok);
    EXPECT_EQ(events.deltas(), Deltas{"fine"});
    EXPECT_TRUE(events.sawDone());
}

}  // namespace
}  // namespace ts

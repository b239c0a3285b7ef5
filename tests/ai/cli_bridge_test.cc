#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <future>

#include "ai/ai_commands.h"
#include "test_support.h"

namespace ts {
namespace {

using Deltas = std::vector<std::string>;

const char* kStopped = "応答を停止しました";
// Everything a shell might act on.
const std::string kHostile = "it's \"quoted\" $(touch pwned) `touch pwned`; touch pwned & | > pwned\n"
                             "second line\r\n\ttabbed 日本語 \\ $HOME '";

struct CliBridge : ::testing::Test {
    test::RecordingEvents events;
    AiServices services;
    CommandRegistry registry;
    test::TempDir dir;

    void SetUp() override {
        services.events = &events;
        registerAiCommands(registry, services);
    }
    // Runs in `dir`, so a command that escaped its quotes would leave files here.
    Outcome run(const std::string& command, const std::string& prompt) {
        return registry.invoke("ai_send_cli", {{"command", "cd '" + dir.path().string() + "' && " + command},
                                               {"prompt", prompt}});
    }
    std::future<Outcome> runInBackground(const std::string& command) {
        return std::async(std::launch::async, [this, command] { return run(command, ""); });
    }
    bool nothingWasCreated() const { return std::filesystem::is_empty(dir.path()); }
};

TEST_F(CliBridge, PromptReachesStandardInputByteForByte) {
    const std::string prompts[] = {kHostile, std::string(300'000, 'x') + "end"};
    for (const std::string& prompt : prompts) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        Outcome o = run("cat", prompt);
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_EQ(fresh.text(), prompt);
        EXPECT_EQ(fresh.all().back().first, "ai:done");
    }
    EXPECT_TRUE(nothingWasCreated());
}

TEST_F(CliBridge, PlaceholderCarriesThePromptAsOneArgument) {
    std::string flattened = kHostile;
    for (char& c : flattened)
        if (c == '\r' || c == '\n') c = ' ';
    // Standard input is the null device in this mode: cat reads nothing.
    Outcome o = run("cat; printf '[%s]' {prompt} {prompt}", kHostile);
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(events.text(), "[" + flattened + "][" + flattened + "]");
    EXPECT_TRUE(nothingWasCreated());
}

TEST_F(CliBridge, ToolsGetThePythonSwitchesAndTheirExitCodeCounts) {
    struct Case {
        std::string command;
        bool ok;
        std::string output, message;
    };
    const Case cases[] = {
        {"printf '%s %s' \"$PYTHONUTF8\" \"$PYTHONIOENCODING\"", true, "1 utf-8", ""},
        {"printf 'out'; printf 'l1\\nl2\\nl3\\r\\nl4\\nl5\\nl6\\n  l7  \\n' >&2; exit 2", false, "out",
         "コマンドが失敗しました(exit 2): l3\nl4\nl5\nl6\n  l7"},
        {"exit 1", false, "", "コマンドが失敗しました(exit 1): "},
        {"printf 'bad \\377\\n' >&2; exit 3", false, "", "コマンドが失敗しました(exit 3): "},
        {"kill -KILL $$", false, "", "コマンドが失敗しました(exit 137): "},
        {"printf 'x\\0y'", true, std::string("x\0y", 3), ""},
    };
    for (const Case& c : cases) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        Outcome o = run(c.command, "");
        EXPECT_EQ(o.ok, c.ok) << c.command;
        EXPECT_EQ(o.message, c.message) << c.command;
        EXPECT_EQ(fresh.text(), c.output) << c.command;
        EXPECT_EQ(fresh.sawDone(), c.ok) << c.command;
    }
    Outcome missing = run("no-such-tool-tessarindo", "");
    EXPECT_TRUE(missing.message.starts_with("コマンドが失敗しました(exit 127): ")) << missing.message;
    EXPECT_EQ(run(std::string("echo a\0b", 8), "").message,
              "コマンドを起動できませんでした: Invalid argument (os error 22)");
}

TEST_F(CliBridge, OutputIsEmittedAsSoonAsItDecodes) {
    struct Case {
        std::string command;
        Deltas deltas;
    };
    const Case cases[] = {
        // A character split between two reads comes out whole, once.
        {"printf '\\346'; sleep 0.1; printf '\\227\\245'", {"日"}},
        // After an invalid byte everything waits for the end of output.
        {"printf 'a\\377b'; sleep 0.1; printf 'c'", {"a", "\xEF\xBF\xBD" "bc"}},
        {"printf 'ok\\346\\227'", {"ok", "\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        ASSERT_TRUE(run(c.command, "").ok) << c.command;
        EXPECT_EQ(fresh.deltas(), c.deltas) << c.command;
    }
}

TEST_F(CliBridge, CancelKillsTheShellAndEndsTheRun) {
    auto running = runInBackground("echo $$; exec sleep 30");
    ASSERT_TRUE(events.waitFor(1));
    const pid_t shell = std::stoi(events.deltas().at(0));
    ASSERT_TRUE(registry.invoke("ai_cancel", Json::object()).ok);
    EXPECT_EQ(running.get().message, kStopped);
    EXPECT_FALSE(events.sawDone());
    EXPECT_EQ(kill(shell, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(CliBridge, OneCancelStopsEveryActiveRun) {
    auto first = runInBackground("echo A; exec sleep 30");
    auto second = runInBackground("echo B; exec sleep 30");
    ASSERT_TRUE(events.waitFor(2));
    registry.invoke("ai_cancel", Json::object());
    EXPECT_EQ(first.get().message, kStopped);
    EXPECT_EQ(second.get().message, kStopped);
    EXPECT_FALSE(events.sawDone());
}

}  // namespace
}  // namespace ts

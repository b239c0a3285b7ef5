// ai_send_cli on Windows: the template goes to cmd /C as it is, and the tool
// is the process tests' child helper.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>

#include "ai/ai_commands.h"
#include "ai/test_support.h"

namespace ts {
namespace {

using Deltas = std::vector<std::string>;
using namespace std::chrono_literals;

const char* kStopped = "応答を停止しました";
// What cmd would act on outside quotes, with line breaks and a quote.
const std::string kHostile = "it's \"quoted\" & echo pwned> pwned | (x) ^ <y> \n"
                             "second line\r\n\ttabbed 日本語 \\ '";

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
        return registry.invoke("ai_send_cli", {{"command", "cd /d \"" + dir.path().string() + "\" && " + command},
                                               {"prompt", prompt}});
    }
    std::future<Outcome> runInBackground(const std::string& command) {
        return std::async(std::launch::async, [this, command] { return run(command, ""); });
    }
    bool nothingWasCreated() const { return std::filesystem::is_empty(dir.path()); }
};

// cmd takes a forward slash for a switch.
const std::string kHelper = [] {
    std::string path = TESSARINDO_CHILD_HELPER;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}();

TEST_F(CliBridge, PromptReachesStandardInputByteForByte) {
    const std::string prompts[] = {kHostile, std::string(300'000, 'x') + "end"};
    for (const std::string& prompt : prompts) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        Outcome o = run(kHelper + " echo", prompt);
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_EQ(fresh.text(), prompt);
        EXPECT_EQ(fresh.all().back().first, "ai:done");
    }
    EXPECT_TRUE(nothingWasCreated());
}

TEST_F(CliBridge, PlaceholderCarriesThePromptInsideQuotes) {
    std::string flattened = kHostile;
    for (char& c : flattened)
        if (c == '\r' || c == '\n') c = ' ';
    // cmd leaves the quoted prompt alone; the tool's C runtime reads each
    // doubled quote inside it back as one.
    Outcome o = run(kHelper + " args {prompt} {prompt}", kHostile);
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(events.text(), flattened + "\n" + flattened + "\n");
    EXPECT_TRUE(nothingWasCreated());
}

TEST_F(CliBridge, ToolsGetThePythonSwitchesAndTheirExitCodeCounts) {
    struct Case {
        std::string command;
        bool ok;
        std::string output, message;
    };
    const Case cases[] = {
        {"echo %PYTHONUTF8% %PYTHONIOENCODING%", true, "1 utf-8\r\n", ""},
        {"echo out& >&2 echo l1& >&2 echo l2& >&2 echo l3& >&2 echo l4& >&2 echo l5& >&2 echo l6& >&2 echo   l7  & "
         "exit 2",
         false,
         "out\r\n", "コマンドが失敗しました(exit 2): l3\nl4\nl5\nl6\n  l7"},
        {"exit 1", false, "", "コマンドが失敗しました(exit 1): "},
        // An exit status past 2^31 reads as a signed number.
        {kHelper + " exit -1073741510 2>nul", false, "", "コマンドが失敗しました(exit -1073741510): "},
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
    EXPECT_TRUE(missing.message.starts_with("コマンドが失敗しました(exit ")) << missing.message;
    EXPECT_FALSE(missing.message.starts_with("コマンドが失敗しました(exit 0)")) << missing.message;
}

TEST_F(CliBridge, OutputIsEmittedAsSoonAsItDecodes) {
    struct Case {
        std::string pieces;
        Deltas deltas;
    };
    const Case cases[] = {
        // A character split between two reads comes out whole, once.
        {"e6 97a5", {"日"}},
        // After an invalid byte everything waits for the end of output.
        {"61ff62 63", {"a", "\xEF\xBF\xBD" "bc"}},
        {"6f6be697", {"ok", "\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        ASSERT_TRUE(run(kHelper + " hex 150 " + c.pieces, "").ok) << c.pieces;
        EXPECT_EQ(fresh.deltas(), c.deltas) << c.pieces;
    }
}

TEST_F(CliBridge, CancelEndsTheRunAndTheTool) {
    const std::filesystem::path pidFile = dir.path() / "pid";
    auto running = runInBackground(kHelper + " sleep \"" + pidFile.string() + "\"");
    ASSERT_TRUE(test::waitForFile(pidFile));
    DWORD pid = 0;
    for (int i = 0; !pid && i < 1000; ++i) {  // written, perhaps not yet flushed
        std::ifstream(pidFile) >> pid;
        Sleep(10);
    }
    const HANDLE tool = OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(registry.invoke("ai_cancel", Json::object()).ok);
    ASSERT_EQ(running.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(running.get().message, kStopped);
    EXPECT_FALSE(events.sawDone());
    EXPECT_EQ(WaitForSingleObject(tool, 10'000), WAIT_OBJECT_0);
    CloseHandle(tool);
}

}  // namespace
}  // namespace ts

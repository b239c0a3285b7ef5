// ai_send_cli through the system's interpreter: /bin/sh with the usual tools
// on Linux; on Windows cmd, with the process tests' child helper for a tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "ai/ai_commands.h"
#include "ai/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace ts {
namespace {

using Deltas = std::vector<std::string>;
using namespace std::chrono_literals;

const char* kStopped = "応答を停止しました";
// Everything sh or cmd might act on.
const std::string kHostile = "it's \"quoted\" $(touch pwned) `touch pwned`; touch pwned & echo pwned> pwned | (x) ^ "
                             "<y>\nsecond line\r\n\ttabbed 日本語 \\ $HOME '";

#ifdef _WIN32
// The child helper, as cmd reads a path (a forward slash is a switch).
const std::string kHelper = [] {
    std::string path = TESSARINDO_CHILD_HELPER;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}();
const std::string kCat = kHelper + " echo";
const std::string kMissingCode = "";  // whatever cmd answers, not 0
#else
const std::string kCat = "cat";
const std::string kMissingCode = "127): ";
#endif

// A tool that writes each hex-encoded piece alone, a moment apart.
std::string pieces(const std::vector<std::string>& hex) {
#ifdef _WIN32
    std::string command = kHelper + " hex 150";
    for (const std::string& h : hex) command += " " + h;
#else
    std::string command;
    for (const std::string& h : hex) {
        if (!command.empty()) command += "; sleep 0.1; ";
        command += "printf '";
        for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
            const int byte = std::stoi(h.substr(i, 2), nullptr, 16);  // as an octal escape
            command += "\\" + std::to_string(byte / 64) + std::to_string(byte / 8 % 8) + std::to_string(byte % 8);
        }
        command += "'";
    }
#endif
    return command;
}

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
#ifdef _WIN32
        const std::string cd = "cd /d \"" + dir.path().string() + "\" && ";
#else
        const std::string cd = "cd '" + dir.path().string() + "' && ";
#endif
        return registry.invoke("ai_send_cli", {{"command", cd + command}, {"prompt", prompt}});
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
        Outcome o = run(kCat, prompt);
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
    // Standard input is the null device in this mode: cat reads nothing. On
    // Windows the helper prints each argument on a line; its C runtime reads
    // each doubled quote inside the quoted prompt back as one.
#ifdef _WIN32
    Outcome o = run(kHelper + " args {prompt} {prompt}", kHostile);
    const std::string expected = flattened + "\n" + flattened + "\n";
#else
    Outcome o = run("cat; printf '[%s]' {prompt} {prompt}", kHostile);
    const std::string expected = "[" + flattened + "][" + flattened + "]";
#endif
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(events.text(), expected);
    EXPECT_TRUE(nothingWasCreated());
}

TEST_F(CliBridge, ToolsGetThePythonSwitchesAndTheirExitCodeCounts) {
    struct Case {
        std::string command;
        bool ok;
        std::string output, message;
    };
    const Case cases[] = {
#ifdef _WIN32
        {"echo %PYTHONUTF8% %PYTHONIOENCODING%", true, "1 utf-8\r\n", ""},
        {"echo out& >&2 echo l1& >&2 echo l2& >&2 echo l3& >&2 echo l4& >&2 echo l5& >&2 echo l6& >&2 echo   l7  & "
         "exit 2",
         false, "out\r\n", "コマンドが失敗しました(exit 2): l3\nl4\nl5\nl6\n  l7"},
        // An exit status past 2^31 reads as a signed number.
        {kHelper + " exit -1073741510 2>nul", false, "", "コマンドが失敗しました(exit -1073741510): "},
#else
        {"printf '%s %s' \"$PYTHONUTF8\" \"$PYTHONIOENCODING\"", true, "1 utf-8", ""},
        {"printf 'out'; printf 'l1\\nl2\\nl3\\r\\nl4\\nl5\\nl6\\n  l7  \\n' >&2; exit 2", false, "out",
         "コマンドが失敗しました(exit 2): l3\nl4\nl5\nl6\n  l7"},
        {"printf 'bad \\377\\n' >&2; exit 3", false, "", "コマンドが失敗しました(exit 3): "},
        {"kill -KILL $$", false, "", "コマンドが失敗しました(exit 137): "},
        {"printf 'x\\0y'", true, std::string("x\0y", 3), ""},
#endif
        {"exit 1", false, "", "コマンドが失敗しました(exit 1): "},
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
    EXPECT_TRUE(missing.message.starts_with("コマンドが失敗しました(exit " + kMissingCode)) << missing.message;
    EXPECT_FALSE(missing.message.starts_with("コマンドが失敗しました(exit 0)")) << missing.message;
    EXPECT_EQ(run(std::string("echo a\0b", 8), "").message,
              "コマンドを起動できませんでした: Invalid argument (os error 22)");
}

TEST_F(CliBridge, OutputIsEmittedAsSoonAsItDecodes) {
    struct Case {
        std::vector<std::string> pieces;
        Deltas deltas;
    };
    const Case cases[] = {
        // A character split between two reads comes out whole, once.
        {{"e6", "97a5"}, {"日"}},
        // After an invalid byte everything waits for the end of output.
        {{"61ff62", "63"}, {"a", "\xEF\xBF\xBD" "bc"}},
        {{"6f6be697"}, {"ok", "\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        test::RecordingEvents fresh;
        services.events = &fresh;
        ASSERT_TRUE(run(pieces(c.pieces), "").ok) << pieces(c.pieces);
        EXPECT_EQ(fresh.deltas(), c.deltas) << pieces(c.pieces);
    }
}

// A tool that writes its process id to `file`, then sleeps.
std::string sleeper(const std::filesystem::path& file) {
#ifdef _WIN32
    return kHelper + " sleep \"" + file.string() + "\"";
#else
    return "echo $$ > '" + file.string() + "'; exec sleep 30";
#endif
}

bool processIsGone(int pid) {
#ifdef _WIN32
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return true;
    const bool gone = WaitForSingleObject(process, 10'000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return gone;
#else
    return kill(pid, 0) == -1 && errno == ESRCH;
#endif
}

TEST_F(CliBridge, CancelKillsTheToolAndEndsTheRun) {
    const std::filesystem::path pidFile = dir.path() / "pid";
    auto running = runInBackground(sleeper(pidFile));
    ASSERT_TRUE(test::waitForFile(pidFile));
    int pid = 0;
    for (int i = 0; !pid && i < 1000; ++i) {  // written, perhaps not yet flushed
        std::ifstream(pidFile) >> pid;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(registry.invoke("ai_cancel", Json::object()).ok);
    ASSERT_EQ(running.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(running.get().message, kStopped);
    EXPECT_FALSE(events.sawDone());
    EXPECT_TRUE(processIsGone(pid));
}

TEST_F(CliBridge, OneCancelStopsEveryActiveRun) {
    auto first = runInBackground(sleeper(dir.path() / "1"));
    auto second = runInBackground(sleeper(dir.path() / "2"));
    ASSERT_TRUE(test::waitForFile(dir.path() / "1") && test::waitForFile(dir.path() / "2"));
    registry.invoke("ai_cancel", Json::object());
    EXPECT_EQ(first.get().message, kStopped);
    EXPECT_EQ(second.get().message, kStopped);
    EXPECT_FALSE(events.sawDone());
}

}  // namespace
}  // namespace ts

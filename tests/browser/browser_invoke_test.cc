// The browser commands in tessarindo-invoke, a process without a display:
// they answer as they do before a pane or window exists.
#include <gtest/gtest.h>

#include "app/invoke_process.h"

namespace ts {
namespace {

// Each case runs the invoke process with --base pointing inside a fresh temp dir, then compares
// its single line of output and its exit code.
TEST(BrowserInvoke, AnswersWithoutAPaneOrWindow) {
    test::TempDir temp;
    const std::string base = (temp / "base").string();
    // A JSON member, without braces, spliced into the argument text of browser_bounds and
    // browser_show.
    const std::string bounds = R"("bounds": {"x": 0, "y": 0, "width": 100, "height": 100})";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"browser_hide"}, "ok null"},
        {{"browser_bounds", "{" + bounds + "}"}, "ok null"},
        {{"browser_navigate", R"({"url": "example.com"})"}, "error \"ブラウザが開いていません\""},
        {{"browser_navigate", R"({"url": " \u3000 "})"}, "error \"URL が空です\""},
        {{"browser_navigate", R"({"url": "https://a b.com"})"}, "error \"URL を読めません: invalid domain character\""},
        {{"browser_navigate", R"({"url": "http://x:65536"})"}, "error \"URL を読めません: invalid port number\""},
        {{"browser_action", R"({"action": "Back"})"}, "error \"ブラウザが開いていません\""},
        {{"browser_current_url"}, "error \"ブラウザが開いていません\""},
        {{"browser_show", "{" + bounds + "}"}, "error \"メインウィンドウがありません\""},
        {{"browser_show", "{" + bounds + R"(, "url": ""})"}, "error \"URL が空です\""},
        {{"open_ai_web", R"({"site": "Claude"})"}, "error \"未対応のサイトです\""},
        {{"open_ai_web", R"({"site": "claude"})"}, "error \"ウィンドウを開けませんでした: no display in this process\""},
    };
    for (const auto& [args, expected] : cases) {
        std::vector<std::string> full{"--base", base};
        full.insert(full.end(), args.begin(), args.end());
        const auto result = test::runInvoke(full);
        // Out of process, messages are printed as JSON strings, so they carry quotes that the
        // in-process tests do not show. A port of 65536 is one above the largest valid port.
        EXPECT_EQ(result.out, expected + "\n") << args[0];
        // The exit code is 0 only for outcomes that start with "ok"; rfind at position 0 is a
        // prefix test.
        EXPECT_EQ(result.exitCode, expected.rfind("ok", 0) == 0 ? 0 : 1) << args[0];
    }
    // None of these commands created the base directory.
    EXPECT_FALSE(std::filesystem::exists(base));
}

}  // namespace
}  // namespace ts

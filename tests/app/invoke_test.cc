#include <gtest/gtest.h>

#ifdef _WIN32
#include <shlobj.h>
#endif

#include "app/invoke_process.h"
#include "core/json.h"
#include "core/sha256.h"
#include "core/utf8_path.h"

namespace ts {
namespace {
using test::runInvoke;

TEST(Invoke, RunsCommandsAgainstTheGivenBase) {
    test::TempDir temp;
    const std::string base = utf8FromPath(temp.path() / pathFromUtf8("ベース 1"));
    EXPECT_EQ(runInvoke({"--base", base, "save_board", R"({"id": 5, "content": "a\nb"})"}).out, "ok \"" + sha256Hex("a\nb") + "\"\n");
    const auto loaded = runInvoke({"--base", base, "load_boards"});
    EXPECT_EQ(loaded.exitCode, 0);
    EXPECT_EQ(loaded.out, "ok [{\"content\":\"a\\nb\",\"hash\":\"" + sha256Hex("a\nb") + "\",\"id\":5}]\n");

    // Arguments on standard input, Japanese text output as it is.
    Json tasks = Json::array();
    for (int i = 0; i < 3000; ++i) tasks.push_back({{"id", std::to_string(i)}, {"title", "打ち合わせ " + std::to_string(i)}});
    EXPECT_EQ(runInvoke({"--base", base, "save_tasks", "-"}, Json{{"tasks", tasks}}.dump()).out.substr(0, 4), "ok \"");
    EXPECT_EQ(runInvoke({"--base", base, "load_tasks"}).out, "ok " + tasks.dump() + "\n");
    EXPECT_EQ(runInvoke({"--base", base, "--cancel-after", "0", "get_data_dir"}).out, "ok " + Json(base).dump() + "\n");
}

TEST(Invoke, FailuresArePrintedAsJsonStrings) {
    test::TempDir temp;
    const std::string base = (temp / "base").string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--base", base, "nope"}, "error \"Command nope not found\"\n"},
        {{"--base", base, "save_board", R"({"id": "3", "content": ""})"},
         "error \"invalid args `id` for command `save_board`: invalid type: string \\\"3\\\", expected u32\"\n"},
        {{"--base", base, "save_photo", R"({"memoId": 1, "data": "AA==", "ext": "gif"})"},
         "error \"対応していない画像形式です: gif\"\n"},
    };
    for (const auto& [args, out] : cases) {
        const auto result = runInvoke(args);
        EXPECT_EQ(result.exitCode, 1) << out;
        EXPECT_EQ(result.out, out);
    }
    EXPECT_FALSE(std::filesystem::exists(base));
}

TEST(Invoke, UsageErrorsExitWithTwo) {
    const std::vector<std::string> cases[] = {
        {},
        {"--base"},
        {"--bogus", "load_tasks"},
        {"--cancel-after", "soon", "load_tasks"},
        {"--cancel-after", "-5", "load_tasks"},
        {"load_tasks", "{not json"},
        {"save_tasks", R"({"tasks":[1e400]})"},
        {"load_tasks", "{}", "extra"},
    };
    for (const auto& args : cases) {
        const auto result = runInvoke(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: tessarindo-invoke [--base DIR] [--api-url URL] [--cancel-after MS] COMMAND "
                                  "[ARGS_JSON]\n"),
                  std::string::npos);
    }
}

TEST(Invoke, TheDefaultBaseFollowsTheDataHome) {
    TS_SKIP_ON_WINDOWS("the XDG folders are Linux's: on Windows the base is the roaming application-data folder "
                       "(Invoke.TheDefaultBaseIsInTheRoamingAppDataFolder)");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"XDG_DATA_HOME=/data/home", "HOME=/home/u"}, "/data/home/Tessarindo"},
        {{"XDG_DATA_HOME=relative/dir", "HOME=/home/u"}, "/home/u/.local/share/Tessarindo"},
        {{"XDG_DATA_HOME=", "HOME=/home/u"}, "/home/u/.local/share/Tessarindo"},
        {{}, "Tessarindo"},
    };
    for (const auto& [env, dir] : cases) EXPECT_EQ(runInvoke({"get_data_dir"}, "", env).out, "ok \"" + dir + "\"\n");
}

#ifdef _WIN32
TEST(Invoke, TheDefaultBaseIsInTheRoamingAppDataFolder) {
    wchar_t* folder = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder), S_OK);
    const std::string expected = utf8FromPath(std::filesystem::path(folder) / L"Tessarindo");
    CoTaskMemFree(folder);
    EXPECT_EQ(runInvoke({"get_data_dir"}).out, "ok " + Json(expected).dump() + "\n");
}
#endif

TEST(Invoke, PathsThatAreNotUtf8AreAnsweredWithReplacementCharacters) {
    TS_SKIP_ON_WINDOWS("a Windows command line is UTF-16: bytes that are not UTF-8 cannot reach the program");
    EXPECT_EQ(runInvoke({"--base", "/nowhere/b\xff\xfe", "get_data_dir"}).out, "ok \"/nowhere/b\uFFFD\uFFFD\"\n");
}

}  // namespace
}  // namespace ts

/*
 * Tests for the storage commands that keep pages, tasks, config, the memo index and AI sessions
 * under the data directory. Each call resolves that directory again from `config.yaml` in `base`.
 * Documents are stored as YAML and answered as JSON, and every save answers the SHA-256 of the
 * bytes it wrote. The tests cover what a first start creates, round trips of stored values, how
 * `dataDir` is read, and how failures come back as `error: …` strings carrying the system's
 * message with existing files left untouched.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/sha256.h"
#include "storage/command_fixture.h"
#include "storage/yaml_document.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::namesIn;
using test::readBytes;
using test::writeBytes;

using StorageCommands = test::CommandFixture;

// A save answers the SHA-256 of what it wrote, in lowercase hex.
bool isHash(const Json& answer) {
    // An error answer is also a string, so the length and hex checks are what tell a hash from a
    // message.
    return answer.is_string() && answer.get<std::string>().size() == 64 &&
           answer.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(StorageCommands, FirstStartAnswersDefaultsAndCreatesOnlyTheFolders) {
    // A first load answers blank page 1 and the hash of zero bytes, creating `ai` and `boards` but
    // no files.
    EXPECT_EQ(call("load_boards"), (Json{{{"id", 1}, {"content", ""}, {"hash", sha256Hex("")}}}));
    EXPECT_EQ(namesIn(base), (std::set<std::string>{"ai", "boards"}));
    EXPECT_TRUE(namesIn(base / "boards").empty());
    // Missing documents answer their defaults: an empty array for tasks and sessions, an empty
    // object for config and null for the memo index. None of these loads writes anything, as the
    // last check shows.
    EXPECT_EQ(call("load_tasks"), Json::array());
    EXPECT_EQ(call("load_config"), Json::object());
    EXPECT_EQ(call("load_memo_index"), nullptr);
    EXPECT_EQ(call("load_ai_sessions"), Json::array());
    EXPECT_EQ(call("get_data_dir"), base.string());
    EXPECT_EQ(namesIn(base), (std::set<std::string>{"ai", "boards"}));
}

TEST_F(StorageCommands, DocumentsGoToTheirFilesAndComeBack) {
    const Json tasks = Json::parse(R"([{"title": "true", "id": "a", "done": false, "extra": {"x": [1, 2.0]}}])");
    const Json config = {{"theme", "dark"}, {"opacity", 0.9}, {"quickKey", "Ctrl+Shift+N"}};
    const Json index = Json::parse(R"({"activeMemoId": 2, "activeFolderId": 1, "folders": [], "memos": []})");
    const Json sessions = Json::parse(R"([{"id": 1, "lines": ["こんにちは\n"], "shareBoard": true}])");
    EXPECT_TRUE(isHash(call("save_tasks", {{"tasks", tasks}})));
    EXPECT_TRUE(isHash(call("save_config", {{"config", config}})));
    EXPECT_TRUE(isHash(call("save_memo_index", {{"index", index}})));
    EXPECT_TRUE(isHash(call("save_ai_sessions", {{"sessions", sessions}})));

    // YAML keys come out sorted, the string `true` is quoted so it stays a string, and `2.0` keeps
    // its decimal point.
    EXPECT_EQ(readBytes(base / "tasks.yaml"), "- done: false\n  extra:\n    x:\n    - 1\n    - 2.0\n  id: a\n  title: 'true'\n");
    EXPECT_EQ(readBytes(base / "boards/index.yaml"), "activeFolderId: 1\nactiveMemoId: 2\nfolders: []\nmemos: []\n");
    // The dumped text is compared, so key order and number kinds such as `2.0` against `2` must
    // survive the round trip.
    EXPECT_EQ(call("load_tasks").dump(), tasks.dump());
    EXPECT_EQ(call("load_config").dump(), config.dump());
    EXPECT_EQ(call("load_memo_index").dump(), index.dump());
    EXPECT_EQ(call("load_ai_sessions").dump(), sessions.dump());
    EXPECT_TRUE(fs::exists(base / "ai/sessions.yaml"));
    EXPECT_TRUE(fs::exists(base / "config.yaml"));
}

TEST_F(StorageCommands, StoredValuesAreAnsweredWhateverTheirShape) {
    // A file holding only white space or nothing loads as the default. Any other parsed value
    // comes back whatever its shape, even a bare number.
    const std::pair<std::string, Json> cases[] = {
        {" \n\t\n", Json::array()},  // white space only: the default
        {"", Json::array()},
        {"{}", Json::object()},
        {"a: 1\n", Json{{"a", 1}}},
        {"7\n", 7},
    };
    fs::create_directories(base);
    for (const auto& [text, value] : cases) {
        writeBytes(base / "tasks.yaml", text);
        EXPECT_EQ(call("load_tasks").dump(), value.dump()) << text;
    }
    // An explicit null is saved and loads back as null, not as the default.
    EXPECT_TRUE(isHash(call("save_tasks", {{"tasks", nullptr}})));
    EXPECT_EQ(call("load_tasks"), nullptr);
}

TEST_F(StorageCommands, PagesAreWrittenByteForByteAndDeleted) {
    EXPECT_EQ(call("save_board", {{"id", 5}, {"content", "a\nb"}}), sha256Hex("a\nb"));
    EXPECT_EQ(readBytes(base / "boards/board-5.md"), "a\nb");
    EXPECT_EQ(call("save_board", {{"id", 4294967295u}, {"content", "日本語\r\n"}}), sha256Hex("日本語\r\n"));
    EXPECT_EQ(call("load_boards"), (Json{{{"id", 5}, {"content", "a\nb"}, {"hash", sha256Hex("a\nb")}},
                                         {{"id", 4294967295u}, {"content", "日本語\r\n"}, {"hash", sha256Hex("日本語\r\n")}}}));

    // A read-only page is still deleted.
    fs::permissions(base / "boards/board-5.md", fs::perms::owner_read);
    EXPECT_EQ(call("delete_board", {{"id", 5}}), nullptr);
    EXPECT_FALSE(fs::exists(base / "boards/board-5.md"));
    EXPECT_EQ(call("delete_board", {{"id", 5}}), nullptr);  // no file: not an error
    fs::create_directory(base / "boards/board-6.md");
    // A folder in a page's place cannot be deleted as a page, and the system's message is passed
    // on.
    EXPECT_EQ(call("delete_board", {{"id", 6}}), "error: Is a directory (os error 21)");
}

TEST_F(StorageCommands, DataDirFromConfigIsResolvedOnEveryCommand) {
#ifdef _WIN32
    const fs::path elsewhere = temp.path() / fs::path(u8"メモ 帳");
#else
    // On POSIX the backslash is an ordinary file-name character, so this is one folder under
    // `temp`.
    const fs::path elsewhere = temp / "D:\\Memo";
#endif
    fs::create_directories(base);
    writeBytes(base / "config.yaml", "dataDir: '" + elsewhere.string() + "'\ntheme: dark\n");
    EXPECT_EQ(call("get_data_dir"), elsewhere.string());
    // Only saves create the directory. They create `ai` and `boards` there, while `config.yaml`
    // stays in `base`.
    EXPECT_FALSE(fs::exists(elsewhere));  // get_data_dir creates nothing
    EXPECT_TRUE(isHash(call("save_board", {{"id", 1}, {"content", "x"}})));
    EXPECT_TRUE(isHash(call("save_tasks", {{"tasks", Json::array({1})}})));
    EXPECT_EQ(namesIn(elsewhere), (std::set<std::string>{"ai", "boards", "tasks.yaml"}));
    EXPECT_EQ(namesIn(base), (std::set<std::string>{"config.yaml"}));
    EXPECT_EQ(call("load_config")["theme"], "dark");

    // Forms that do not move the data directory; the next command sees the change.
    const std::pair<std::string, fs::path> cases[] = {
        {"dataDir: ''\n", base},
        {"dataDir: 5\n", base},
        {"dataDir: [a]\n", base},
        {"other: x\n", base},
        {"- dataDir\n", base},
        {"dataDir: [unclosed\n", base},
        {"dataDir: '\xff'\n", base},
        {"dataDir: !path '" + elsewhere.string() + "'\n", elsewhere},
        {"dataDir: " + elsewhere.string() + "\n", elsewhere},
    };
    for (const auto& [text, dir] : cases) {
        writeBytes(base / "config.yaml", text);
        EXPECT_EQ(call("get_data_dir"), dir.string()) << text;
    }
    writeBytes(base / "config.yaml", "dataDir: [unclosed\n");
    // `get_data_dir` fell back silently for this text, but `load_config` reports the parse error.
    EXPECT_EQ(call("load_config"), "error: end of sequence flow not found at line 2 column 1");
    writeBytes(base / "config.yaml", "dataDir: \"a\\0b\"\n");
    // A NUL inside the path is an error, not a fallback.
    EXPECT_EQ(call("get_data_dir"), "error: file name contained an unexpected NUL byte");
}

TEST_F(StorageCommands, FailuresCarryTheSystemMessageAndLeaveFilesAlone) {
    fs::create_directories(base / "boards");
    writeBytes(base / "tasks.yaml", "- keep\n");
    Json deep = 1;
    // The loop runs kMaxYamlNesting + 1 times, wrapping the scalar one level deeper than the
    // limit. The save is refused and the old file is kept.
    for (int i = 0; i <= kMaxYamlNesting; ++i) deep = Json::array({deep});
    EXPECT_EQ(call("save_tasks", {{"tasks", deep}}),
              "error: cannot write YAML: the value is nested more than 400 levels deep");
    EXPECT_EQ(readBytes(base / "tasks.yaml"), "- keep\n");

    writeBytes(base / "tasks.yaml", "- \xff\n");
    // A stored file that is not UTF-8 is a load error, not the default.
    EXPECT_EQ(call("load_tasks"), "error: stream did not contain valid UTF-8");
    fs::remove(base / "tasks.yaml");
    fs::create_directory(base / "tasks.yaml");
    EXPECT_EQ(call("load_tasks"), "error: Is a directory (os error 21)");
    // A folder in the file's place fails both the load and the save.
    EXPECT_EQ(call("save_tasks", {{"tasks", Json::array()}}), "error: Is a directory (os error 21)");

#ifndef _WIN32  // no permission bits on Windows
    writeBytes(base / "ai/sessions.yaml", "[]\n");
    fs::permissions(base, fs::perms::all);
    fs::permissions(base / "ai", fs::perms(0755));
    fs::permissions(base / "ai/sessions.yaml", fs::perms(0600));
    EXPECT_EQ(test::withoutRoot([&] { return call("load_ai_sessions").dump(); }),
              R"x("error: Permission denied (os error 13)")x");
#endif

    // The boards folder cannot be made: a file stands in its place.
    fs::remove_all(base / "boards");
    writeBytes(base / "boards", "");
    // A file where `boards` belongs makes both loading and saving pages fail.
    EXPECT_EQ(call("load_boards"), "error: Not a directory (os error 20)");
    EXPECT_EQ(call("save_board", {{"id", 1}, {"content", "x"}}), "error: Not a directory (os error 20)");
}

TEST_F(StorageCommands, AFolderThatCannotBeMadeIsReportedByItsRealCause) {
    TS_NEEDS_SYMLINKS;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* command;
        Json args;
        const char* message;
    };
    const fs::path data = base;  // no config.yaml: the data directory is the base
    const Case cases[] = {
        {"boards is a symlink loop", [&] { fs::create_symlink("boards", data / "boards"); }, "load_boards", Json::object(),
         "error: Too many levels of symbolic links (os error 40)"},
        {"ai is a file", [&] { writeBytes(data / "ai", "x"); }, "save_tasks", {{"tasks", Json::array()}},
         "error: Not a directory (os error 20)"},
        {"a dangling link where boards belongs", [&] { fs::create_symlink("gone/away", data / "boards"); },
         "load_boards", Json::object(), "error: File exists (os error 17)"},
        {"a file stands where the photo trash belongs",
         [&] {
             writeBytes(data / "photos/memo-2/1.png", "p");
             writeBytes(data / "photos/_deleted", "x");
         },
         "delete_photo", {{"memoId", 2}, {"name", "1.png"}}, "error: Not a directory (os error 20)"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty `base`, so a leftover from one case cannot cause the next
        // case's error.
        fs::remove_all(base);
        fs::create_directories(base);
        c.arrange();
        EXPECT_EQ(call(c.command, c.args), c.message) << c.what;
    }
    // The last case: nothing was moved while the trash could not be made.
    EXPECT_EQ(readBytes(base / "photos/memo-2/1.png"), "p");
}

}  // namespace
}  // namespace ts

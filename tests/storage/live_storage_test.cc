// The storage side of keeping files live: saves that refuse to write over a
// change not seen, sync engines' conflict copies, which file a change
// belongs to, and what the program knows it wrote.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/sha256.h"
#include "storage/command_fixture.h"
#include "storage/data_change.h"
#include "storage/known_files.h"
#include "storage/recovery_commands.h"
#include "storage/recovery_files.h"
#include "storage/sync_conflict_name.h"
#include "storage/task_conflict_copies.h"
#include "storage/unchanged_check.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::namesIn;
using test::readBytes;
using test::writeBytes;

// Replaces the fixture's registry with a fresh one holding only the storage commands, now given a
// KnownFiles pointer. The photo commands are not registered here.
struct LiveStorage : test::CommandFixture {
    KnownFiles known;
    LiveStorage() {
        registry = CommandRegistry();
        registerStorageCommands(registry, [this] { return base; }, &known);
    }
};

TEST_F(LiveStorage, ASaveWithExpectedHashWritesOnlyOverWhatTheCallerKnew) {
    writeBytes(base / "boards/board-3.md", "a\nb");
    // The hash load_boards reports for board 3 as it was read.
    const std::string read = call("load_boards")[0]["hash"];
    const std::string tasksRead = call("load_tasks", {{"withHash", true}})["hash"];
    // The hash of empty content stands for "no file there" as an expectation.
    const std::string empty = sha256Hex("");
    const Json refused = std::string("error: ") + kChangedOnDisk;
    struct Case {
        const char* what;
        std::string command;
        Json args;
        Json answer;
    };
    // The cases run in order and share files. Case 1 writes "x", so case 2, which still names the
    // first read, is refused. Case 4 creates board-5, so case 5, which expects it absent, is
    // refused. Case 6 writes "z" with no expectation.
    const Case cases[] = {
        {"page as read", "save_board", {{"id", 3}, {"content", "x"}, {"expectedHash", read}}, sha256Hex("x")},
        {"page changed since", "save_board", {{"id", 3}, {"content", "y"}, {"expectedHash", read}}, refused},
        {"no file, named by the hash of empty content", "save_board", {{"id", 4}, {"content", "n"}, {"expectedHash", empty}}, sha256Hex("n")},
        {"no file, named as absent", "save_board", {{"id", 5}, {"content", "m"}, {"expectedHash", "absent"}}, sha256Hex("m")},
        {"absent when there is a file", "save_board", {{"id", 5}, {"content", "o"}, {"expectedHash", "absent"}}, refused},
        {"no expectation writes regardless", "save_board", {{"id", 3}, {"content", "z"}}, sha256Hex("z")},
        {"tasks as read (none stored)", "save_tasks", {{"tasks", {{{"id", "a"}}}}, {"expectedHash", tasksRead}}, nullptr},
        {"tasks changed since", "save_tasks", {{"tasks", Json::array()}, {"expectedHash", tasksRead}}, refused},
        {"config changed since", "save_config", {{"config", Json::object()}, {"expectedHash", sha256Hex("theme: dark\n")}}, refused},
    };
    for (const Case& c : cases) {
        const Json answer = call(c.command, c.args);
        // A save answers the hash of the bytes it wrote: what the next save names.
        if (c.answer == nullptr)
            EXPECT_EQ(answer, call("load_tasks", {{"withHash", true}})["hash"]) << c.what;
        else
            EXPECT_EQ(answer, c.answer) << c.what;
    }
    EXPECT_EQ(readBytes(base / "boards/board-3.md"), "z");
    EXPECT_EQ(readBytes(base / "boards/board-4.md"), "n");
    EXPECT_EQ(readBytes(base / "boards/board-5.md"), "m");
    // An expectedHash that is not a string fails argument parsing, with the type named in the
    // message.
    EXPECT_EQ(call("save_board", {{"id", 3}, {"content", "q"}, {"expectedHash", 7}}),
              "error: invalid args `expectedHash` for command `save_board`: invalid type: integer `7`, expected a string");
}

TEST_F(LiveStorage, LoadsAnswerTheHashOfTheBytesRead) {
    writeBytes(base / "boards/board-2.md", "メモ\n");
    writeBytes(base / "tasks.yaml", "- id: a\n");
    // The hash is over the raw bytes read, including the UTF-8 text and the trailing newline.
    EXPECT_EQ(call("load_boards")[0]["hash"], sha256Hex("メモ\n"));
    EXPECT_EQ(call("load_tasks", {{"withHash", true}}), (Json{{"value", Json::parse(R"([{"id": "a"}])")}, {"hash", sha256Hex("- id: a\n")}}));
    // Without `withHash` the answer is the value, as before; a missing file hashes as empty content.
    EXPECT_EQ(call("load_tasks"), Json::parse(R"([{"id": "a"}])"));
    // A missing config.yaml gives an empty object as value and the hash of empty content.
    EXPECT_EQ(call("load_config", {{"withHash", true}}), (Json{{"value", Json::object()}, {"hash", sha256Hex("")}}));
}

TEST_F(LiveStorage, AYamlFileThatDoesNotParseIsNotOverwrittenUnseen) {
    writeBytes(base / "tasks.yaml", "- id: [unclosed\n");
    // A file that fails to parse is not treated as empty: the expectation of "no file" is refused
    // and the bytes stay as they were.
    EXPECT_EQ(call("save_tasks", {{"tasks", Json::array()}, {"expectedHash", sha256Hex("")}}), Json(std::string("error: ") + kChangedOnDisk));
    EXPECT_EQ(readBytes(base / "tasks.yaml"), "- id: [unclosed\n");
}

TEST_F(LiveStorage, ConflictCopiesOfPagesArePagesOfTheirOwnAndKeepTheirFile) {
    const std::string copy = "board-6.sync-conflict-20261216-101010-ABCDEFG.md";
    writeBytes(base / "boards/board-6.md", "mine");
    writeBytes(base / "boards" / copy, "theirs");
    // A conflict copy is given a page id derived from its file name, so it can be handled like any
    // other page.
    const std::uint32_t id = conflictCopyPageId(copy);
    // The copy is listed after the original, with copyOf naming the original page's id and copyTag
    // the conflict segment of its name.
    EXPECT_EQ(call("load_boards"), Json::parse(R"([{"id": 6, "content": "mine", "hash": ")" + sha256Hex("mine") +
                                               R"("}, {"id": )" + std::to_string(id) + R"(, "content": "theirs", "hash": ")" +
                                               sha256Hex("theirs") +
                                               R"(", "copyOf": 6, "copyTag": "sync-conflict-20261216-101010-ABCDEFG"}])"));
    // Edited as a page, it is written where it is; nothing else appears.
    EXPECT_EQ(call("save_board", {{"id", id}, {"content", "theirs, edited"}, {"expectedHash", sha256Hex("theirs")}}),
              sha256Hex("theirs, edited"));
    EXPECT_EQ(readBytes(base / "boards" / copy), "theirs, edited");
    // Saving through the derived id writes the copy's own file, and no board-N.md is created for
    // that id.
    EXPECT_EQ(namesIn(base / "boards"), (std::set<std::string>{"board-6.md", copy}));
}

TEST(SyncConflictName, TellsCopiesFromOtherFiles) {
    struct Case {
        const char* name;
        std::optional<std::string> original;
        std::string tag;
    };
    // The tag is the first ".sync-conflict-" segment, and the original is the name with that
    // segment removed. A name without an extension still works, while an empty stem or an empty
    // tag after the dash means the file is not a copy.
    const Case cases[] = {
        {"board-6.sync-conflict-20261216-101010-ABCDEFG.md", "board-6.md", "sync-conflict-20261216-101010-ABCDEFG"},
        {"tasks.sync-conflict-20261216-101010-ABCDEFG.yaml", "tasks.yaml", "sync-conflict-20261216-101010-ABCDEFG"},
        {"board-6.sync-conflict-A.sync-conflict-B.md", "board-6.md", "sync-conflict-A"},
        {"noext.sync-conflict-20261216-101010-X", "noext", "sync-conflict-20261216-101010-X"},
        {"board-6.md", std::nullopt, ""},
        {".sync-conflict-1.md", std::nullopt, ""},
        {"board-6.sync-conflict-.md", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto found = conflictCopyOf(c.name);
        EXPECT_EQ(found ? std::optional(found->original) : std::nullopt, c.original) << c.name;
        if (found) {
            EXPECT_EQ(found->tag, c.tag) << c.name;
        }
    }
    const std::uint32_t id = conflictCopyPageId("board-6.sync-conflict-20261216-101010-ABCDEFG.md");
    // Derived ids are at least 2^24 (16777216), the same for the same name, and different when one
    // digit of the timestamp changes.
    EXPECT_GE(id, 1u << 24);
    EXPECT_EQ(id, conflictCopyPageId("board-6.sync-conflict-20261216-101010-ABCDEFG.md"));
    EXPECT_NE(id, conflictCopyPageId("board-6.sync-conflict-20261216-101011-ABCDEFG.md"));
}

TEST(DataChange, NamesTheDocumentAChangedFileBelongsTo) {
    // Base directory /b, data directory /d.
    const StorageDirs dirs{"/b", "/d"};
    struct Case {
        const char* file;
        std::optional<DataChange> change;
        bool folder = false, tasksCopy = false;
    };
    // config.yaml counts only in base, everything else only under data. A page's conflict copy
    // reports an index change, since it adds a page to the list. memo-4's photo folder is flagged
    // as a folder, while the bare photos folder is not tied to any document. A tasks conflict copy
    // is flagged with no change. Temporary files, sessions and unknown files give nothing.
    const Case cases[] = {
        {"/d/tasks.yaml", DataChange{"tasks", {}}},
        {"/b/config.yaml", DataChange{"config", {}}},
        {"/d/boards/index.yaml", DataChange{"index", {}}},
        {"/d/boards/board-12.md", DataChange{"page", 12}},
        {"/d/boards/board-6.sync-conflict-20261216-101010-ABCDEFG.md", DataChange{"index", {}}},
        {"/d/photos/memo-4/a.jpg", DataChange{"photos", 4}},
        {"/d/photos/memo-4", DataChange{"photos", 4}, true},
        {"/d/photos", std::nullopt, true},
        {"/d/tasks.sync-conflict-20261216-101010-ABCDEFG.yaml", std::nullopt, false, true},
        {"/d/boards/.board-12.md.k3j4h5g6.tmp", std::nullopt},
        {"/d/boards/.syncthing.board-12.md.tmp", std::nullopt},
        {"/d/ai/sessions.yaml", std::nullopt},
        {"/d/config.yaml", std::nullopt},
        {"/d/boards/notes.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        const ChangedFile got = classifyChangedFile(dirs, c.file);
        EXPECT_EQ(got.change, c.change) << c.file;
        EXPECT_EQ(got.folder, c.folder) << c.file;
        EXPECT_EQ(got.tasksCopy, c.tasksCopy) << c.file;
    }
}

TEST(KnownFiles, ReportsOnlyContentItDoesNotKnow) {
    KnownFiles known;
    known.wrote("/d/x", "one");
    // "/d/./x" names the same file as "/d/x", and the content matches what was written, so nothing
    // has changed.
    EXPECT_FALSE(known.changed("/d/./x", std::string_view("one")));
    EXPECT_TRUE(known.changed("/d/x", std::string_view("two")));
    // Once "two" has been reported, it is remembered and not reported again.
    EXPECT_FALSE(known.changed("/d/x", std::string_view("two")));
    known.removed("/d/x");
    EXPECT_FALSE(known.changed("/d/x", std::nullopt));
    // A file the program never wrote counts as changed even when it is absent.
    EXPECT_TRUE(known.changed("/d/y", std::nullopt));
}

TEST_F(LiveStorage, ConflictCopiesOfTheIndexAreListedAndOnlyTheyGoToTheTrash) {
    const std::string copy = "index.sync-conflict-20261216-101010-ABCDEFG.yaml";
    writeBytes(base / "boards/index.yaml", "folders: []\n");
    writeBytes(base / "boards" / copy, "folders:\n- id: 1\n  name: A\n");
    writeBytes(base / "boards/index.sync-conflict-20261216-101011-BROKEN.yaml", "folders: [unclosed\n");
    // The copy that fails to parse is left out of the listing.
    EXPECT_EQ(call("load_index_copies"),
              Json::parse(R"([{"name": ")" + copy + R"(", "index": {"folders": [{"id": 1, "name": "A"}]}}])"));
    // The index itself, pages, other documents and a path leaving the folder are all refused with
    // the same message.
    for (const char* name : {"index.yaml", "board-1.md", "../index.sync-conflict-20261216-101010-ABCDEFG.yaml", "tasks.yaml"})
        EXPECT_EQ(call("trash_index_copy", {{"name", name}}), "error: 索引の競合コピーではありません") << name;
    EXPECT_EQ(call("trash_index_copy", {{"name", copy}}), nullptr);
    // The trash is photos/_deleted under the base folder, and only the named copy goes there.
    EXPECT_EQ(namesIn(base / "photos/_deleted"), (std::set<std::string>{copy}));
    // The broken copy stays in boards.
    EXPECT_EQ(namesIn(base / "boards"),
              (std::set<std::string>{"index.yaml", "index.sync-conflict-20261216-101011-BROKEN.yaml"}));
}

TEST_F(LiveStorage, APageMovedToTheTrashKeepsItsBytesThere) {
    const std::string copy = "board-6.sync-conflict-20261216-101010-ABCDEFG.md";
    writeBytes(base / "boards" / copy, "merged already");
    EXPECT_EQ(call("trash_board", {{"id", conflictCopyPageId(copy)}}), nullptr);
    EXPECT_EQ(readBytes(base / "photos/_deleted" / copy), "merged already");
    EXPECT_FALSE(fs::exists(base / "boards" / copy));
    // Trashing a page that has no file answers null rather than an error.
    EXPECT_EQ(call("trash_board", {{"id", 99}}), nullptr);
}

TEST(RecoveryCommands, KeepTextOutsideTheDataFolderUntilItIsTakenBack) {
    test::TempDir temp;
    CommandRegistry registry;
    // Recovery files live under a state folder given separately from any data folder.
    registerRecoveryCommands(registry, [&] { return temp / "state"; });
    auto call = [&](const std::string& name, const Json& args = Json::object()) {
        Outcome o = registry.invoke(name, args);
        return o.ok ? o.value : Json("error: " + o.message);
    };
    EXPECT_EQ(call("load_recovery"), Json::array());
    const Json first = call("save_recovery", {{"id", 7}, {"content", "一行目\r\n二行目"}});
    const Json second = call("save_recovery", {{"id", 7}, {"content", "later"}});
    ASSERT_TRUE(first.is_string() && second.is_string()) << first << second;
    // Two saves for the same id get two different file names, and both are kept.
    EXPECT_NE(first, second);
    // The content is stored byte for byte, CRLF included.
    EXPECT_EQ(readBytes(temp / "state/recovery" / first.get<std::string>()), "一行目\r\n二行目");
    // A foreign file in the recovery folder is ignored when loading and is never discarded.
    writeBytes(temp / "state/recovery/notes.txt", "not ours");
    EXPECT_EQ(call("load_recovery"), Json::parse(R"([{"file": )" + first.dump() + R"(, "id": 7, "content": "一行目\r\n二行目"},
                                                    {"file": )" + second.dump() + R"(, "id": 7, "content": "later"}])"));
    // Only names in the recovery naming form are accepted, so paths leaving the folder, pages and
    // task files are all refused.
    for (const char* name : {"notes.txt", "../board-7-20261217-000000.md", "board-7.md", "tasks.yaml", "tasks-x.yaml"})
        EXPECT_EQ(call("discard_recovery", {{"file", name}}), "error: 復元ファイルの名前ではありません") << name;
    EXPECT_EQ(call("discard_recovery", {{"file", first}}), nullptr);
    // Discarding a file that is already gone still answers null.
    EXPECT_EQ(call("discard_recovery", {{"file", first}}), nullptr);
    EXPECT_EQ(namesIn(temp / "state/recovery"), (std::set<std::string>{second.get<std::string>(), "notes.txt"}));

    // The task list keeps what the file held beside it, for a merge at the next start.
    const Json tasks = call("save_task_recovery", {{"tasks", {{{"id", "a"}, {"title", "牛乳"}}}}, {"base", Json::array()}});
    ASSERT_TRUE(tasks.is_string()) << tasks;
    const Json all = call("load_recovery");
    EXPECT_EQ(*std::find_if(all.begin(), all.end(), [](const Json& e) { return e.contains("tasks"); }),
              Json::parse(R"({"file": )" + tasks.dump() + R"(, "tasks": [{"id": "a", "title": "牛乳"}], "base": []})"));
    EXPECT_EQ(call("discard_recovery", {{"file", tasks}}), nullptr);
}

TEST(TaskConflictCopies, AddTheMissingTasksThenGoToTheTrash) {
    test::TempDir temp;
    const fs::path data = temp / "d";
    const std::string copy = "tasks.sync-conflict-20261216-101010-ABCDEFG.yaml";
    writeBytes(data / "tasks.yaml", "- id: a\n  title: here\n");
    writeBytes(data / copy, "- id: a\n  title: there (same id)\n- id: b\n  title: only there\n");
    writeBytes(data / "tasks.sync-conflict-20261216-101011-BROKEN.yaml", "- [unclosed\n");
    // Returns true because task b was added.
    EXPECT_TRUE(absorbTaskConflictCopies(data));
    // Task a keeps the title from tasks.yaml, since the id already exists there, and b is appended
    // after it.
    EXPECT_EQ(readBytes(data / "tasks.yaml"), "- id: a\n  title: here\n- id: b\n  title: only there\n");
    EXPECT_EQ(namesIn(data / "photos/_deleted"), (std::set<std::string>{copy}));
    // The unreadable copy stays for the user; nothing more to add.
    EXPECT_TRUE(namesIn(data).count("tasks.sync-conflict-20261216-101011-BROKEN.yaml"));
    // A second run finds nothing to add and returns false.
    EXPECT_FALSE(absorbTaskConflictCopies(data));
}

}  // namespace
}  // namespace ts

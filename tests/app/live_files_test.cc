// Reports of the watcher become "data:changed" events, except for what the
// program wrote itself; conflict copies of tasks.yaml are absorbed.
#include <gtest/gtest.h>

#include <vector>

#include "app/live_files.h"
#include "core/command_registry.h"
#include "platform/fake/fake_file_watcher.h"
#include "storage/storage_commands.h"
#include "support/temp_dir.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using test::writeBytes;

struct Recorder : EventSink {
    std::vector<Json> payloads;
    void emit(const std::string& name, const Json& payload) override {
        if (name == "data:changed") payloads.push_back(payload);
    }
};

struct LiveFilesTest : ::testing::Test {
    test::TempDir temp;
    fs::path base = temp / "base";
    KnownFiles known;
    Recorder events;
    CommandRegistry registry;
    LiveFiles live{[this] { return base; }, known, events};
    FakeFileWatcher watcher{[this](const fs::path& file) { live.changed(file); }};

    LiveFilesTest() {
        registerStorageCommands(registry, [this] { return base; }, &known);
        registry.invoke("load_tasks", Json::object());  // makes the folders
    }
};

TEST_F(LiveFilesTest, ChangesFromElsewhereAreReportedOnceAndOwnWritesNever) {
    live.start(watcher);
    EXPECT_TRUE(watcher.watched.count(base / "boards"));

    ASSERT_TRUE(registry.invoke("save_board", {{"id", 2}, {"content", "own"}}).ok);
    watcher.changed(base / "boards/board-2.md");
    EXPECT_TRUE(events.payloads.empty());

    writeBytes(base / "boards/board-2.md", "theirs");
    watcher.changed(base / "boards/board-2.md");
    // The monitor often reports one change more than once.
    watcher.changed(base / "boards/board-2.md");
    writeBytes(base / "tasks.yaml", "- id: x\n");
    watcher.changed(base / "tasks.yaml");
    fs::remove(base / "boards/board-2.md");
    watcher.changed(base / "boards/board-2.md");
    ASSERT_TRUE(registry.invoke("delete_board", {{"id", 2}}).ok);
    watcher.changed(base / "boards/board-2.md");
    EXPECT_EQ(events.payloads, (std::vector<Json>{{{"kind", "page"}, {"id", 2}}, {{"kind", "tasks"}}, {{"kind", "page"}, {"id", 2}}}));
}

TEST_F(LiveFilesTest, APhotoFolderThatAppearsIsWatchedToo) {
    live.start(watcher);
    writeBytes(base / "photos/memo-5/a.jpg", "jpeg");
    watcher.changed(base / "photos");
    watcher.changed(base / "photos/memo-5");
    watcher.changed(base / "photos/memo-5/a.jpg");
    EXPECT_TRUE(watcher.watched.count(base / "photos/memo-5"));
    EXPECT_EQ(events.payloads.back(), (Json{{"kind", "photos"}, {"id", 5}}));
}

TEST_F(LiveFilesTest, AConflictCopyOfTheTaskListIsAbsorbedAtStartAndWhenItArrives) {
    writeBytes(base / "tasks.yaml", "- id: a\n");
    writeBytes(base / "tasks.sync-conflict-20261216-101010-AAAAAAA.yaml", "- id: b\n");
    live.start(watcher);
    EXPECT_EQ(events.payloads, (std::vector<Json>{{{"kind", "tasks"}}}));
    const fs::path copy = base / "tasks.sync-conflict-20261216-101011-BBBBBBB.yaml";
    writeBytes(copy, "- id: c\n");
    watcher.changed(copy);
    EXPECT_EQ(test::readBytes(base / "tasks.yaml"), "- id: a\n- id: b\n- id: c\n");
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(events.payloads.size(), 2u);
}

}  // namespace
}  // namespace ts

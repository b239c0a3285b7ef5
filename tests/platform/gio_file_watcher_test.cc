// The GIO watcher on a real folder: what editors and sync engines do to a
// file (write in place, rename over, delete) is reported by name, and a
// folder that does not exist yet is not watched (GIO would poll for it).
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "platform/linux/gio_file_watcher.h"
#include "support/temp_dir.h"

namespace ts {
namespace {
namespace fs = std::filesystem;

struct GioWatcher : ::testing::Test {
    test::TempDir temp;
    std::set<fs::path> reported;
    GioFileWatcher watcher{[this](const fs::path& file) { reported.insert(file); }};

    // Runs the main context until `file` is reported, at most two seconds.
    bool reports(const fs::path& file) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!reported.count(file) && std::chrono::steady_clock::now() < end)
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10000);
        return reported.count(file) > 0;
    }
};

TEST_F(GioWatcher, ReportsWritesRenamesAndRemovalsByName) {
    const fs::path dir = temp.path();
    watcher.watch(dir);
    test::writeBytes(dir / "board-1.md", "in place");
    EXPECT_TRUE(reports(dir / "board-1.md"));
    test::writeBytes(dir / ".tmp-1", "renamed over");
    fs::rename(dir / ".tmp-1", dir / "tasks.yaml");
    EXPECT_TRUE(reports(dir / "tasks.yaml"));
    reported.clear();
    fs::remove(dir / "board-1.md");
    EXPECT_TRUE(reports(dir / "board-1.md"));
}

TEST_F(GioWatcher, AFolderThatIsNotThereIsNotWatchedAndUnwatchingStopsReports) {
    watcher.watch(temp / "later");
    fs::create_directories(temp / "later");
    test::writeBytes(temp / "later" / "x.md", "x");
    EXPECT_FALSE(reports(temp / "later" / "x.md"));
    watcher.watch(temp.path());
    watcher.unwatchAll();
    test::writeBytes(temp / "y.md", "y");
    EXPECT_FALSE(reports(temp / "y.md"));
}

}  // namespace
}  // namespace ts

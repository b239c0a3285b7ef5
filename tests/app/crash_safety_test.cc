// A save that is killed at any moment leaves either the old document or the
// new one, never a truncated or mixed file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "app/invoke_process.h"
#include "storage/document_file.h"
#include "storage/yaml_document.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

Json taskList(const std::string& tag, int count) {
    Json tasks = Json::array();
    for (int i = 0; i < count; ++i)
        tasks.push_back({{"id", tag + std::to_string(i)}, {"title", tag + " 明日15時 打ち合わせ " + std::to_string(i)},
                         {"done", i % 2 == 0}, {"order", i}, {"due", "2025-07-10"}});
    return tasks;
}

TEST(CrashSafety, KilledSavesNeverLoseTheTaskList) {
    test::TempDir temp;
    const fs::path base = temp / "base";
    const Json lists[2] = {taskList("old", 3000), taskList("new", 3000)};
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        test::writeBytes(temp / ("args" + std::to_string(i)), Json{{"tasks", lists[i]}}.dump());
        files[i] = toYaml(lists[i]);
    }

    // One complete save first: it makes the folders and tells how long a save takes.
    const auto start = Clock::now();
    ASSERT_EQ(test::runInvoke({"--base", base.string(), "save_tasks", "-"}, Json{{"tasks", lists[0]}}.dump()).out.substr(0, 4),
              "ok \"");
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    std::mt19937 rng(12345);
    std::uniform_int_distribution<long> delay(0, saveTime.count() * 5 / 4);
    int current = 0;
    for (int round = 0; round < 40; ++round) {
        const int next = 1 - current;
        const pid_t pid = test::startInvoke({"--base", base.string(), "save_tasks", "-"},
                                            temp / ("args" + std::to_string(next)), temp.path());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        // Byte for byte one of the two files; the round trip tests show these read back exactly.
        const std::string stored = test::readBytes(base / "tasks.yaml");
        if (stored == files[next]) current = next;
        else ASSERT_TRUE(stored == files[current]) << "round " << round << ": a file that is neither list";
    }
    EXPECT_EQ(loadYamlDocument(base / "tasks.yaml", nullptr), lists[current]);

    // What the killed saves left behind goes with the next save, once it has
    // been quiet long enough that no save can still be writing it.
    const timespec past[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    for (const auto& name : test::namesIn(base))
        ASSERT_EQ(::utimensat(AT_FDCWD, (base / name).c_str(), past, 0), 0);
    ASSERT_EQ(test::runInvoke({"--base", base.string(), "save_tasks", "-"}, Json{{"tasks", lists[0]}}.dump()).out.substr(0, 4),
              "ok \"");
    EXPECT_EQ(test::namesIn(base), (std::set<std::string>{"ai", "boards", "tasks.yaml"}));
}

}  // namespace
}  // namespace ts

#include "shell/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using ts::shell::WorkerPool;

// Background commands can wait on one another (a run and its cancel, two
// streams); a pool that ran them one at a time would hang.
TEST(WorkerPool, TasksThatWaitForEachOtherBothRun) {
    WorkerPool pool(4);
    std::promise<void> first, second;
    auto firstDone = first.get_future();
    auto secondDone = second.get_future();
    pool.submit([&] {
        secondDone.wait();
        first.set_value();
    });
    pool.submit([&] { second.set_value(); });
    EXPECT_EQ(firstDone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(WorkerPool, QueuedTasksFinishBeforeThePoolGoesAndAThrowDoesNotStopIt) {
    std::atomic<int> ran{0};
    {
        WorkerPool pool(2);
        for (int i = 0; i < 50; ++i)
            pool.submit([&ran, i] {
                ++ran;
                if (i % 7 == 0) throw std::runtime_error("task failed");
            });
    }
    EXPECT_EQ(ran.load(), 50);
}

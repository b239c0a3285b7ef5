// The threads that run background commands. A thread is started only when a
// task arrives and every existing one is busy, and idle threads sleep until
// the next task, so an idle program keeps no thread awake.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ts::shell {

class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxThreads = 8) : maxThreads_(maxThreads) {}
    // Lets queued tasks finish, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs `task` on a pool thread. An exception leaving a task is dropped.
    void submit(std::function<void()> task);

private:
    void work();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace ts::shell

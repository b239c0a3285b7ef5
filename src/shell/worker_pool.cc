/*
 * Runs queued tasks on threads started on demand, which share one mutex and condition variable.
 */
#include "shell/worker_pool.h"

namespace ts::shell {

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // idle_ counts the waiting threads, so a new thread starts only when queued tasks
        // outnumber them, up to maxThreads_.
        if (idle_ < tasks_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        // While tasks remain, a stopping thread keeps working, so the destructor's join waits for
        // the queue to empty.
        if (tasks_.empty()) return;  // stopping, nothing left to do
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (...) {
        }
        lock.lock();
    }
}

}  // namespace ts::shell

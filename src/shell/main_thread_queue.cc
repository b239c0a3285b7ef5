/*
 * Queues work under a mutex from any thread and runs it in posting order from one GLib idle
 * callback on the default main context.
 */
#include "shell/main_thread_queue.h"

#include <glib.h>

namespace ts::shell {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    // While a drain is pending, new work joins its queue, so there is at most one idle source at a
    // time.
    if (scheduled_) return;
    scheduled_ = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, &MainThreadQueue::drain, this, nullptr);
}

int MainThreadQueue::drain(void* data) {
    auto* self = static_cast<MainThreadQueue*>(data);
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(self->mutex_);
        // The batch is run after the lock is released, so work may post again. Such posts schedule
        // a fresh drain and run after this batch.
        batch.swap(self->queue_);
        self->scheduled_ = false;
    }
    for (auto& work : batch) work();
    return G_SOURCE_REMOVE;
}

}  // namespace ts::shell

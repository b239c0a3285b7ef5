// Hands work from any thread to the UI thread, strictly in the order it was
// posted, so a background command's events always reach the documents before
// its answer does.
#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ts::shell {

class MainThreadQueue {
public:
    // Call on the UI thread (the one that runs the default GLib main context).
    MainThreadQueue();

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Runs `work` on the UI thread: later, from an idle callback, in posting
    // order. May be called from any thread.
    void post(std::function<void()> work);

private:
    static int drain(void* self);

    std::thread::id mainThread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool scheduled_ = false;
};

}  // namespace ts::shell

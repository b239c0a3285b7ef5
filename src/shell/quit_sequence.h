// The way out, for the tray's quit item and for SIGTERM/SIGINT alike: every
// document hears "app:quit" (payload null); the shell then waits until each
// document that listens to it has answered with "app:quit_ready", or 1000 ms
// have passed, so pending saves get written; then `finish` runs, once.
//
// Threading: UI thread only.
#pragma once
#include <functional>
#include <set>

#include "shell/window_set.h"

namespace ts::shell {

class QuitSequence {
public:
    static constexpr unsigned kWaitMs = 1000;

    QuitSequence(const WindowSet& windows, std::function<void()> finish)
        : windows_(windows), finish_(std::move(finish)) {}
    ~QuitSequence();
    QuitSequence(const QuitSequence&) = delete;
    QuitSequence& operator=(const QuitSequence&) = delete;

    // Further requests while it runs are ignored.
    void start();
    // The document's answer; ignored unless it is awaited.
    void ready(const DocumentView& view);

private:
    static gboolean onTimeout(gpointer self);
    void end();

    const WindowSet& windows_;
    std::function<void()> finish_;
    std::set<const DocumentView*> awaited_;
    bool started_ = false;
    bool ended_ = false;
    guint timeout_ = 0;
};

}  // namespace ts::shell

// Runs an action once things have been quiet for a while: every poke()
// restarts the wait, and the action runs when none came for `quietMs`.
//
// Threading: UI thread only (a GLib timeout on the default main context).
#pragma once
#include <glib.h>

#include <functional>

namespace ts::shell {

class Debounce {
public:
    Debounce(guint quietMs, std::function<void()> action) : quietMs_(quietMs), action_(std::move(action)) {}
    ~Debounce();
    Debounce(const Debounce&) = delete;
    Debounce& operator=(const Debounce&) = delete;

    void poke();

private:
    static gboolean onQuiet(gpointer self);

    const guint quietMs_;
    std::function<void()> action_;
    guint timeout_ = 0;
};

}  // namespace ts::shell

/*
 * Drives the quit handshake. start sends app:quit to every document and notes those listening for
 * it, and ready crosses off each answer. The last answer or the timeout calls end, which runs
 * finish.
 */
#include "shell/quit_sequence.h"

#include "shell/event_broadcaster.h"

namespace ts::shell {

QuitSequence::~QuitSequence() {
    if (timeout_) g_source_remove(timeout_);
}

void QuitSequence::start() {
    if (started_) return;
    started_ = true;
    const std::string message = EventBroadcaster::message("app:quit", nullptr);
    for (const auto& window : windows_.all()) {
        DocumentView& view = window->view();
        if (view.listensTo("app:quit")) awaited_.insert(&view);
        view.deliver(message);
    }
    // With no listener, finish runs at once, inside start.
    if (awaited_.empty()) {
        end();
        return;
    }
    timeout_ = g_timeout_add(kWaitMs, &QuitSequence::onTimeout, this);
}

void QuitSequence::ready(const DocumentView& view) {
    if (awaited_.erase(&view) && awaited_.empty()) end();
}

gboolean QuitSequence::onTimeout(gpointer data) {
    auto* self = static_cast<QuitSequence*>(data);
    // Returning G_SOURCE_REMOVE already drops the source, so the id is cleared first and end does
    // not remove it a second time.
    self->timeout_ = 0;
    self->end();
    return G_SOURCE_REMOVE;
}

void QuitSequence::end() {
    // A late timeout or answer after end cannot run finish again.
    if (ended_) return;
    ended_ = true;
    awaited_.clear();
    if (timeout_) g_source_remove(timeout_);
    timeout_ = 0;
    finish_();
}

}  // namespace ts::shell

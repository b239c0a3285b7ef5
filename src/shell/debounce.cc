/*
 * Keeps at most one GLib timeout per Debounce, replaced on each poke and removed on destruction so
 * it never fires on a destroyed object.
 */
#include "shell/debounce.h"

namespace ts::shell {

Debounce::~Debounce() {
    if (timeout_) g_source_remove(timeout_);
}

void Debounce::poke() {
    if (timeout_) g_source_remove(timeout_);
    timeout_ = g_timeout_add(quietMs_, &Debounce::onQuiet, this);
}

gboolean Debounce::onQuiet(gpointer data) {
    auto* self = static_cast<Debounce*>(data);
    // Cleared before the action runs, so a poke from inside the action starts a fresh wait.
    self->timeout_ = 0;
    self->action_();
    return G_SOURCE_REMOVE;
}

}  // namespace ts::shell

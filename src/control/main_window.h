// What the tray and the fixed hotkeys do to the main window. Window and
// event failures are ignored: a hotkey has nobody to report to.
#pragma once
#include <string>

#include "core/events.h"
#include "core/json.h"
#include "platform/window_control.h"

namespace ts {

// Shows "main" and gives it focus. A collapsed or locked frame stays so.
void showMain(WindowControl& windows);

// Hides "main" when it is visible; shows and focuses it when it is not or
// when its visibility cannot be told.
void toggleMain(WindowControl& windows);

// showMain, then emits `event` with `payload` to every document.
void showMainAndEmit(WindowControl& windows, EventSink& events, const std::string& event,
                     const Json& payload);

// Emits, ignoring a failure to deliver.
void emitQuietly(EventSink& events, const std::string& event, const Json& payload);

// Runs one window operation, ignoring its failure.
template <typename Op>
void quietly(Op&& op) {
    try {
        op();
    } catch (const std::exception&) {
    }
}

}  // namespace ts

/*
 * Drives the main window through WindowControl, with every call wrapped in quietly so that a
 * thrown failure is swallowed and the next step still runs. For example, focus is still tried
 * after a failed show, and events go out the same way through emitQuietly.
 */
#include "control/main_window.h"

namespace ts {

namespace {
const std::string kMain = "main";
}

void showMain(WindowControl& windows) {
    quietly([&] { windows.show(kMain); });
    quietly([&] { windows.focus(kMain); });
}

void toggleMain(WindowControl& windows) {
    std::optional<bool> visible;
    quietly([&] { visible = windows.isVisible(kMain); });
    // A failed visibility query leaves visible empty, which counts as hidden, so the window is
    // shown rather than hidden.
    if (visible.value_or(false))
        quietly([&] { windows.hide(kMain); });
    else
        showMain(windows);
}

void showMainAndEmit(WindowControl& windows, EventSink& events, const std::string& event,
                     const Json& payload) {
    showMain(windows);
    emitQuietly(events, event, payload);
}

void emitQuietly(EventSink& events, const std::string& event, const Json& payload) {
    quietly([&] { events.emit(event, payload); });
}

}  // namespace ts

#include "shell/window_set.h"

#include <utility>

namespace ts::shell {

AppWindow& WindowSet::add(std::unique_ptr<AppWindow> window) {
    // Focus moves between the program's windows are seen by the window that
    // gains it, not always by the one that loses it (during a hotkey's
    // keyboard grab), so any change rechecks them all.
    window->setFocusChangeHandler([this] {
        for (const auto& w : windows_) w->refreshFocus();
    });
    windows_.push_back(std::move(window));
    return *windows_.back();
}

AppWindow* WindowSet::find(const std::string& label) const {
    for (const auto& w : windows_)
        if (w->spec().label == label) return w.get();
    return nullptr;
}

std::optional<bool> WindowSet::isVisible(const std::string& label) {
    if (AppWindow* w = find(label)) return w->isVisible();
    return std::nullopt;
}

void WindowSet::show(const std::string& label) {
    if (AppWindow* w = find(label)) w->show();
}

void WindowSet::hide(const std::string& label) {
    if (AppWindow* w = find(label)) w->hide();
}

void WindowSet::focus(const std::string& label) {
    AppWindow* w = find(label);
    if (!w) return;
    if (activationToken_.empty())
        w->focus();
    else
        w->focusWithStartupId(std::exchange(activationToken_, {}));
}

void WindowSet::useActivationToken(const std::string& token) {
    // A token nobody used still ends its startup sequence, so the desktop
    // stops showing the launch as busy.
    if (!activationToken_.empty() && token != activationToken_)
        gdk_notify_startup_complete_with_id(activationToken_.c_str());
    activationToken_ = token;
}

void WindowSet::centre(const std::string& label) {
    if (AppWindow* w = find(label)) w->centre();
}

}  // namespace ts::shell

// The program's windows, found by label. Implements the back end's window
// operations; a label that names no window (yet) makes them do nothing.
//
// Threading: UI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/window_control.h"
#include "shell/app_window.h"

namespace ts::shell {

class WindowSet : public WindowControl {
public:
    AppWindow& add(std::unique_ptr<AppWindow> window);
    AppWindow* find(const std::string& label) const;
    // In creation order.
    const std::vector<std::unique_ptr<AppWindow>>& all() const { return windows_; }

    std::optional<bool> isVisible(const std::string& label) override;
    void show(const std::string& label) override;
    void hide(const std::string& label) override;
    void focus(const std::string& label) override;
    void centre(const std::string& label) override;
    void useActivationToken(const std::string& token) override;

private:
    std::vector<std::unique_ptr<AppWindow>> windows_;
    std::string activationToken_;  // for the next focus(), if any
};

}  // namespace ts::shell

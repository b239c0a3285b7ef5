// WindowControl for tests: windows are labels with a visible flag, and every
// operation is logged as "<op> <label>".
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/window_control.h"

namespace ts {

class FakeWindowControl : public WindowControl {
public:
    std::map<std::string, bool> visible;  // the windows that exist
    std::vector<std::string> log;

    std::optional<bool> isVisible(const std::string& label) override {
        log.push_back("isVisible " + label);
        auto it = visible.find(label);
        if (it == visible.end()) return std::nullopt;
        return it->second;
    }
    void show(const std::string& label) override { set(label, "show", true); }
    void hide(const std::string& label) override { set(label, "hide", false); }
    void focus(const std::string& label) override { log.push_back("focus " + label); }
    void centre(const std::string& label) override { log.push_back("centre " + label); }
    void useActivationToken(const std::string& token) override { log.push_back("token " + token); }

private:
    void set(const std::string& label, const std::string& op, bool shown) {
        log.push_back(op + " " + label);
        if (auto it = visible.find(label); it != visible.end()) it->second = shown;
    }
};

}  // namespace ts

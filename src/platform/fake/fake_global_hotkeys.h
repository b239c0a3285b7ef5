// GlobalHotkeys for tests. Like the real service it refuses a shortcut it
// already holds; `takenElsewhere` stands for combinations other programs
// hold. `press` plays the part of the user.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/global_hotkeys.h"

namespace ts {

class FakeGlobalHotkeys : public GlobalHotkeys {
public:
    std::set<std::string> takenElsewhere;  // shortcutText() of refused shortcuts
    std::vector<std::string> log;          // "register X", "unregister X"

    std::map<std::string, ShortcutPurpose> purposes;  // by shortcutText()

    void registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                          const ShortcutPurpose& purpose = {}) override {
        std::string text = shortcutText(shortcut);
        log.push_back("register " + text);
        if (held_.contains(text)) throw HotkeyError(text + " is already registered by this program");
        if (takenElsewhere.contains(text)) throw HotkeyError(text + " is already taken by another program");
        held_[text] = std::move(onPress);
        purposes[text] = purpose;
    }

    void unregisterShortcut(const Shortcut& shortcut) override {
        std::string text = shortcutText(shortcut);
        log.push_back("unregister " + text);
        held_.erase(text);
        purposes.erase(text);
    }

    std::set<std::string> held() const {
        std::set<std::string> texts;
        for (const auto& [text, _] : held_) texts.insert(text);
        return texts;
    }

    // Runs the shortcut's callback; false when it is not registered.
    bool press(const std::string& text) {
        auto it = held_.find(text);
        if (it == held_.end()) return false;
        auto onPress = it->second;
        onPress();
        return true;
    }

private:
    std::map<std::string, std::function<void()>> held_;
};

}  // namespace ts

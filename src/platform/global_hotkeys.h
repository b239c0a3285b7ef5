// System-wide keyboard shortcuts: a combination of modifiers and one main key
// that runs a callback wherever the keyboard focus is.
//
// Threading: UI thread only; callbacks run on the UI thread.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace ts {

struct Shortcut {
    enum Modifier : unsigned { Ctrl = 1, Shift = 2, Alt = 4, Super = 8 };

    unsigned modifiers = 0;  // Modifier bits
    // The main key's canonical name: "A".."Z", "0".."9", "F1".."F24",
    // "Space", "Enter", one of ` - = [ ] ; ' , . / or a named key such as
    // "Tab", "Escape", "Up" (see control/accelerator.h for the full list).
    std::string key;

    bool operator==(const Shortcut&) const = default;
};

// "Ctrl+Shift+N": modifiers in the order Ctrl, Shift, Alt, Super, then the key.
inline std::string shortcutText(const Shortcut& s) {
    std::string text;
    if (s.modifiers & Shortcut::Ctrl) text += "Ctrl+";
    if (s.modifiers & Shortcut::Shift) text += "Shift+";
    if (s.modifiers & Shortcut::Alt) text += "Alt+";
    if (s.modifiers & Shortcut::Super) text += "Super+";
    return text + s.key;
}

// What a shortcut is for, for services that list the program's shortcuts to
// the user (the desktop's keyboard settings): a stable id, so the user's own
// choice of keys survives a restart, and a short description. Services that
// only grab keys ignore it.
struct ShortcutPurpose {
    std::string id;
    std::string description;
};

// A shortcut the service refuses; what() describes why.
class HotkeyError : public std::runtime_error {
public:
    explicit HotkeyError(const std::string& description) : std::runtime_error(description) {}
};

class GlobalHotkeys {
public:
    virtual ~GlobalHotkeys() = default;

    // Starts delivering presses of the shortcut (never releases, never
    // auto-repeats) to onPress. Throws HotkeyError when the combination is
    // already held by this program or by another one, or the keyboard has no
    // such key; nothing is registered then.
    virtual void registerShortcut(const Shortcut& shortcut, std::function<void()> onPress,
                                  const ShortcutPurpose& purpose = {}) = 0;

    // Stops delivering the shortcut. A shortcut that is not registered is
    // ignored.
    virtual void unregisterShortcut(const Shortcut& shortcut) = 0;
};

}  // namespace ts

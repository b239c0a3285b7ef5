/*
 * Turns a Shortcut into trigger text: modifier names in a fixed order, each followed by "+", then
 * the key's keysym name from a table, or the key lower-cased when it is one character, or the key
 * unchanged.
 */
#include "platform/linux/portal_trigger.h"

#include <cctype>
#include <map>

namespace ts {

std::string portalTrigger(const Shortcut& shortcut) {
    static const std::map<std::string, std::string> keysyms = {
        {"Space", "space"},         {"Enter", "Return"},        {"Tab", "Tab"},
        {"Escape", "Escape"},       {"Backspace", "BackSpace"}, {"Delete", "Delete"},
        {"Insert", "Insert"},       {"Home", "Home"},           {"End", "End"},
        {"PageUp", "Page_Up"},      {"PageDown", "Page_Down"},  {"Up", "Up"},
        {"Down", "Down"},           {"Left", "Left"},           {"Right", "Right"},
        {"`", "grave"},             {"-", "minus"},             {"=", "equal"},
        {"[", "bracketleft"},       {"]", "bracketright"},      {";", "semicolon"},
        {"'", "apostrophe"},        {",", "comma"},             {".", "period"},
        {"/", "slash"},             {"\\", "backslash"},
    };
    std::string text;
    if (shortcut.modifiers & Shortcut::Ctrl) text += "CTRL+";
    if (shortcut.modifiers & Shortcut::Shift) text += "SHIFT+";
    if (shortcut.modifiers & Shortcut::Alt) text += "ALT+";
    if (shortcut.modifiers & Shortcut::Super) text += "LOGO+";
    // Table names win over the single-character rule, so "/" gives "slash" and Ctrl+Shift+Space
    // gives "CTRL+SHIFT+space".
    if (auto it = keysyms.find(shortcut.key); it != keysyms.end()) return text + it->second;
    // Letters are named by their lower-case keysym; digits and F-keys as they are.
    if (shortcut.key.size() == 1) return text + char(std::tolower(static_cast<unsigned char>(shortcut.key[0])));
    // Longer keys such as "F2" pass through unchanged, so Alt+F2 gives "ALT+F2".
    return text + shortcut.key;
}

}  // namespace ts

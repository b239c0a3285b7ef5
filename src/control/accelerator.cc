/*
 * Turns accelerator text into a Shortcut: the text is split at every "+", each token trimmed,
 * every token but the last looked up as a modifier and OR-ed into the bitmask, and the last looked
 * up as the main key and stored in its canonical spelling. Both lookups match the token's ASCII
 * lower case against static maps built on first use. Every failure throws AcceleratorError,
 * quoting the whole text whenever the text is valid UTF-8.
 */
#include "control/accelerator.h"

#include <map>
#include <string>
#include <vector>

#include "core/unicode_space.h"
#include "core/utf8.h"

namespace ts {
namespace {

// Only A to Z are folded; other bytes, non-ASCII ones included, stay as they are and match no
// name.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Several spellings share one bit, so "Ctrl+Control+A" is accepted and sets Ctrl once.
const std::map<std::string, unsigned, std::less<>>& modifierNames() {
    static const std::map<std::string, unsigned, std::less<>> names = {
        {"ctrl", Shortcut::Ctrl},        {"control", Shortcut::Ctrl},
        {"cmdorctrl", Shortcut::Ctrl},   {"commandorcontrol", Shortcut::Ctrl},
        {"shift", Shortcut::Shift},      {"alt", Shortcut::Alt},
        {"option", Shortcut::Alt},       {"super", Shortcut::Super},
        {"meta", Shortcut::Super},       {"win", Shortcut::Super},
        {"cmd", Shortcut::Super},        {"command", Shortcut::Super},
    };
    return names;
}

// Lower-case spellings of the named main keys and their canonical names.
const std::map<std::string, std::string, std::less<>>& keyNames() {
    static const std::map<std::string, std::string, std::less<>> names = [] {
        std::map<std::string, std::string, std::less<>> m = {
            {"space", "Space"},       {"enter", "Enter"},         {"return", "Enter"},
            {"tab", "Tab"},           {"escape", "Escape"},       {"esc", "Escape"},
            {"backspace", "Backspace"}, {"delete", "Delete"},     {"del", "Delete"},
            {"insert", "Insert"},     {"home", "Home"},           {"end", "End"},
            {"pageup", "PageUp"},     {"pagedown", "PageDown"},   {"up", "Up"},
            {"down", "Down"},         {"left", "Left"},           {"right", "Right"},
            {"backquote", "`"},       {"minus", "-"},             {"equal", "="},
            {"bracketleft", "["},     {"bracketright", "]"},      {"semicolon", ";"},
            {"quote", "'"},           {"comma", ","},             {"period", "."},
            {"slash", "/"},           {"backslash", "\\"},
        };
        // Single characters are added after the named entries; letters map to upper case, so "q"
        // gives "Q".
        for (char c : std::string("`-=[];',./\\")) m[std::string(1, c)] = std::string(1, c);
        for (char c = 'a'; c <= 'z'; ++c) m[std::string(1, c)] = std::string(1, c - 'a' + 'A');
        for (char c = '0'; c <= '9'; ++c) m[std::string(1, c)] = std::string(1, c);
        for (int n = 1; n <= 24; ++n) m["f" + std::to_string(n)] = "F" + std::to_string(n);
        return m;
    }();
    return names;
}

std::vector<std::string_view> splitOnPlus(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (;;) {
        // With no "+" left, plus is npos and substr takes the rest, so at least one token comes
        // back: "Ctrl+" gives "Ctrl" and "".
        std::size_t plus = text.find('+', start);
        tokens.push_back(trimWhiteSpace(text.substr(start, plus - start)));
        if (plus == std::string_view::npos) return tokens;
        start = plus + 1;
    }
}

}  // namespace

Shortcut parseAccelerator(std::string_view text) {
    if (!isValidUtf8(text)) throw AcceleratorError("the text is not valid UTF-8");
    const std::string quoted = "\"" + std::string(text) + "\"";
    std::vector<std::string_view> tokens = splitOnPlus(text);
    Shortcut shortcut;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].empty()) throw AcceleratorError("empty modifier in " + quoted);
        auto found = modifierNames().find(lower(tokens[i]));
        if (found == modifierNames().end())
            throw AcceleratorError("unknown modifier \"" + std::string(tokens[i]) + "\" in " + quoted);
        shortcut.modifiers |= found->second;
    }
    // splitOnPlus never returns an empty list, so back() always has an element.
    std::string_view last = tokens.back();
    if (last.empty()) throw AcceleratorError("empty main key in " + quoted);
    std::string key = lower(last);
    auto found = keyNames().find(key);
    if (found == keyNames().end()) {
        // Example: "Ctrl+Shift" gets the no-main-key message; "+" itself cannot be the main key,
        // since "Ctrl++" leaves an empty modifier.
        if (modifierNames().contains(key))
            throw AcceleratorError("no main key after the modifiers in " + quoted);
        throw AcceleratorError("unknown key \"" + std::string(last) + "\" in " + quoted);
    }
    shortcut.key = found->second;
    return shortcut;
}

}  // namespace ts

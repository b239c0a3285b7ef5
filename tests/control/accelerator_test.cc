/*
 * Checks parseAccelerator and shortcutText. Text is split on +, and every part before the last
 * must be a modifier name while the last must be a known key. Parts are matched case-insensitively
 * and may carry ASCII or Unicode spaces. Modifiers combine as bit flags and the key comes out in
 * one canonical spelling. A refusal throws AcceleratorError with a description that quotes the
 * whole text. shortcutText writes a Shortcut back in a form that parses to the same value.
 */
#include "control/accelerator.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

// Modifier bit flags, combined with | so the order they were typed in makes no difference.
constexpr unsigned kCtrl = Shortcut::Ctrl, kShift = Shortcut::Shift, kAlt = Shortcut::Alt,
                   kSuper = Shortcut::Super;

struct Valid {
    std::string text;
    Shortcut expected;
};

// Spaces around parts are trimmed, including the ideographic and no-break spaces. Modifier aliases
// fold together (Control, CmdOrCtrl → Ctrl; Meta, Win → Super; Option → Alt), and key aliases take
// one spelling (return → Enter, esc → Escape).
TEST(Accelerator, ParsesModifiersAndMainKeys) {
    const Valid cases[] = {
        {"Ctrl+Shift+N", {kCtrl | kShift, "N"}},
        {"ctrl + SHIFT + n", {kCtrl | kShift, "N"}},
        {" \tControl+Alt+k ", {kCtrl | kAlt, "K"}},
        {"\u3000Ctrl\u3000+\u00a0Q", {kCtrl, "Q"}},
        {"Shift+Ctrl+N", {kCtrl | kShift, "N"}},
        {"CmdOrCtrl+Super+Space", {kCtrl | kSuper, "Space"}},
        {"Meta+return", {kSuper, "Enter"}},
        {"Win+Enter", {kSuper, "Enter"}},
        {"Option+0", {kAlt, "0"}},
        {"Ctrl+Shift+9", {kCtrl | kShift, "9"}},
        {"F1", {0, "F1"}},
        {"Ctrl+f24", {kCtrl, "F24"}},
        {"a", {0, "A"}},
        {"Ctrl+`", {kCtrl, "`"}},
        {"Ctrl+-", {kCtrl, "-"}},
        {"Ctrl+=", {kCtrl, "="}},
        {"Ctrl+[", {kCtrl, "["}},
        {"Ctrl+]", {kCtrl, "]"}},
        {"Ctrl+;", {kCtrl, ";"}},
        {"Ctrl+'", {kCtrl, "'"}},
        {"Ctrl+,", {kCtrl, ","}},
        {"Ctrl+.", {kCtrl, "."}},
        {"Ctrl+/", {kCtrl, "/"}},
        {"Alt+esc", {kAlt, "Escape"}},
        {"Alt+PageDown", {kAlt, "PageDown"}},
    };
    for (const Valid& c : cases) {
        SCOPED_TRACE(c.text);
        Shortcut parsed = parseAccelerator(c.text);
        EXPECT_EQ(parsed.modifiers, c.expected.modifiers);
        EXPECT_EQ(parsed.key, c.expected.key);
    }
}

// Each refusal quotes the full input. Because every part but the last is a modifier, "N+Ctrl"
// fails on "N", and "Ctrl+Shift" fails because its last part is itself a modifier. Function keys
// exist only from F1 to F24.
TEST(Accelerator, RefusesWithADescription) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ctrl+Shift+", "empty main key in \"Ctrl+Shift+\""},
        {"", "empty main key in \"\""},
        {"   ", "empty main key in \"   \""},
        {"Ctrl++N", "empty modifier in \"Ctrl++N\""},
        {"Ctrl+Shift", "no main key after the modifiers in \"Ctrl+Shift\""},
        {"Hyper+N", "unknown modifier \"Hyper\" in \"Hyper+N\""},
        {"N+Ctrl", "unknown modifier \"N\" in \"N+Ctrl\""},
        {"Ctrl+F25", "unknown key \"F25\" in \"Ctrl+F25\""},
        {"Ctrl+F0", "unknown key \"F0\" in \"Ctrl+F0\""},
        {"Ctrl+NN", "unknown key \"NN\" in \"Ctrl+NN\""},
        {"Ctrl+あ", "unknown key \"あ\" in \"Ctrl+あ\""},
        {"Ctrl+\xff", "the text is not valid UTF-8"},
    };
    // A case that parses without throwing counts as a failure; a case that throws must carry
    // exactly the expected description.
    for (const auto& [text, description] : cases) {
        SCOPED_TRACE(text);
        try {
            parseAccelerator(text);
            ADD_FAILURE() << "accepted";
        } catch (const AcceleratorError& e) {
            EXPECT_EQ(e.what(), description);
        }
    }
}

TEST(Accelerator, TextOfAShortcutParsesBackToIt) {
    // Texts already written in canonical modifier order (Ctrl, Shift, Alt, Super) must come back
    // unchanged.
    for (const char* text : {"Ctrl+Shift+Alt+Super+F12", "Shift+/", "Space"}) {
        EXPECT_EQ(shortcutText(parseAccelerator(text)), text);
    }
}

}  // namespace
}  // namespace ts

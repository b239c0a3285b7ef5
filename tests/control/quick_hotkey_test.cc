/*
 * Tests QuickHotkey::replace against FakeGlobalHotkeys, whose log records register and unregister
 * calls and which refuses the shortcuts listed in takenElsewhere. Each case may first register a
 * `before` shortcut, then sets the refusals and clears the log, so only the replacement's calls
 * are compared. After the call the test checks the CommandError text, the call log, what current()
 * reports, the set the fake still holds, and that pressing the held shortcut runs the callback
 * once. A second test uses a subclass of the service that starts a nested replace from inside
 * registerShortcut.
 */
#include "control/quick_hotkey.h"

#include <gtest/gtest.h>

#include "core/command_error.h"
#include "platform/fake/fake_global_hotkeys.h"

namespace ts {
namespace {

// Prefix of the message for a refused registration; the rows append the service's reason and a
// closing parenthesis.
const std::string kInUse = "このキーは他のアプリが使用中の可能性があります (";

// An empty `calls` means replace must not touch the service at all, as in the row with the same
// shortcut spelt differently and the unparsable row.
struct Case {
    std::string name;
    std::optional<std::string> before;   // registered first, if any
    std::set<std::string> takenElsewhere;  // refused from then on
    std::string accelerator;
    std::string error;                    // empty: succeeds
    std::optional<std::string> after;     // the registered quick shortcut
    std::vector<std::string> calls;       // into the service, after `before`
};

TEST(QuickHotkey, ReplacesWithRollback) {
    // The refusal rows fix the order replace follows: unregister the old shortcut, try the new
    // one, and on refusal register the old one again. If that is refused as well, nothing is held
    // and current() is empty.
    const Case cases[] = {
        {"first registration", {}, {}, "Ctrl+Shift+N", "", "Ctrl+Shift+N",
         {"register Ctrl+Shift+N"}},
        {"equal shortcut spelt differently is kept as it is", "Ctrl+Shift+N", {},
         " ctrl + SHIFT + n ", "", "Ctrl+Shift+N", {}},
        {"new shortcut replaces the old", "Ctrl+Shift+N", {}, "Alt+F5", "", "Alt+F5",
         {"unregister Ctrl+Shift+N", "register Alt+F5"}},
        {"refusal brings the previous one back", "Ctrl+Shift+N", {"Ctrl+Alt+K"}, "Ctrl+Alt+K",
         kInUse + "Ctrl+Alt+K is already taken by another program)", "Ctrl+Shift+N",
         {"unregister Ctrl+Shift+N", "register Ctrl+Alt+K", "register Ctrl+Shift+N"}},
        {"double refusal leaves nothing", "Ctrl+Shift+N", {"Ctrl+Alt+K", "Ctrl+Shift+N"},
         "Ctrl+Alt+K", kInUse + "Ctrl+Alt+K is already taken by another program)", {},
         {"unregister Ctrl+Shift+N", "register Ctrl+Alt+K", "register Ctrl+Shift+N"}},
        {"refusal with nothing before", {}, {"Ctrl+Alt+K"}, "Ctrl+Alt+K",
         kInUse + "Ctrl+Alt+K is already taken by another program)", {}, {"register Ctrl+Alt+K"}},
        {"unparsable text changes nothing", "Ctrl+Shift+N", {}, "Ctrl+Shift+",
         "キーの指定を解釈できません: empty main key in \"Ctrl+Shift+\"", "Ctrl+Shift+N", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGlobalHotkeys hotkeys;
        QuickHotkey quick;
        int presses = 0;
        auto onPress = [&] { ++presses; };
        if (c.before) quick.replace(hotkeys, *c.before, onPress);
        // Refusals are set only after the setup registration, so they cannot block the `before`
        // shortcut itself.
        hotkeys.takenElsewhere = c.takenElsewhere;
        // Clearing the log here makes `calls` list only what the replacement did.
        hotkeys.log.clear();

        std::string error;
        try {
            quick.replace(hotkeys, c.accelerator, onPress);
        } catch (const CommandError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(hotkeys.log, c.calls);
        std::optional<std::string> current;
        if (auto s = quick.current()) current = shortcutText(*s);
        EXPECT_EQ(current, c.after);
        // The state names exactly what the service holds, and it works.
        std::set<std::string> expectedHeld;
        if (c.after) expectedHeld.insert(*c.after);
        // held() must match current(), so a rollback that left a stale or missing registration
        // fails here even when the error text matches.
        EXPECT_EQ(hotkeys.held(), expectedHeld);
        if (c.after) {
            EXPECT_TRUE(hotkeys.press(*c.after));
            EXPECT_EQ(presses, 1);
        }
    }
}

// A service that, while registering, lets the program start another
// registration on the same thread.
class ReentrantHotkeys : public FakeGlobalHotkeys {
public:
    // std::exchange empties the hook before calling it, so it runs once and the nested replace's
    // own registration goes straight to the fake.
    std::function<void()> whileRegistering;
    void registerShortcut(const Shortcut& s, std::function<void()> onPress,
                          const ShortcutPurpose& purpose = {}) override {
        if (auto hook = std::exchange(whileRegistering, nullptr)) hook();
        FakeGlobalHotkeys::registerShortcut(s, std::move(onPress), purpose);
    }
};

// The nested replace must throw a CommandError with the message checked below instead of blocking,
// and the outer replacement must still finish with only its own shortcut held.
TEST(QuickHotkey, ReentrantRegistrationIsRefusedInsteadOfDeadlocking) {
    ReentrantHotkeys hotkeys;
    QuickHotkey quick;
    std::string inner;
    hotkeys.whileRegistering = [&] {
        try {
            quick.replace(hotkeys, "Alt+Q", [] {});
        } catch (const CommandError& e) {
            inner = e.what();
        }
    };
    quick.replace(hotkeys, "Ctrl+Shift+N", [] {});
    EXPECT_EQ(inner, "内部状態を取得できません");
    EXPECT_EQ(shortcutText(*quick.current()), "Ctrl+Shift+N");
    EXPECT_EQ(hotkeys.held(), std::set<std::string>{"Ctrl+Shift+N"});
}

}  // namespace
}  // namespace ts

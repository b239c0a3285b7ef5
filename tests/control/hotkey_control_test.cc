/*
 * Checks HotkeyControl, which turns global hotkeys, tray clicks, menu items and outside requests
 * into calls on the window control and events for the page. A Program bundles fakes for hotkeys,
 * windows, events and tray; it registers the fixed hotkeys and sets up the tray when it is built.
 * Tests then press a hotkey text, pick a menu item or call perform, and compare the window-call
 * log and the emitted events. The quick-entry hotkey is checked too: registering and moving it,
 * the set_quick_shortcut and hide_quick commands, and reading it from config.yaml at startup with
 * any refusal kept.
 */
#include "control/hotkey_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/fake/fake_global_hotkeys.h"
#include "platform/fake/fake_tray.h"
#include "platform/fake/fake_window_control.h"
#include "support/temp_dir.h"

namespace ts {
namespace {

// Keeps every event in emission order so tests can compare names and payloads exactly.
struct RecordingEvents : EventSink {
    std::vector<std::pair<std::string, Json>> emitted;
    void emit(const std::string& name, const Json& payload) override { emitted.emplace_back(name, payload); }
};

using Events = std::vector<std::pair<std::string, Json>>;
using Log = std::vector<std::string>;

struct Program {
    FakeGlobalHotkeys hotkeys;
    FakeWindowControl windows;
    RecordingEvents events;
    FakeTray tray;
    int quits = 0;
    // Declared after the fakes it is given, so they are built before it.
    HotkeyControl control{hotkeys, windows, events};

    // The main window starts shown and the quick window hidden. The fixed hotkeys are registered
    // before the tray is set up, and the quit callback only counts calls.
    Program() {
        windows.visible = {{"main", true}, {"quick", false}};
        control.registerFixedHotkeys();
        control.setupTray(tray, "/icons/tessarindo.png", [this] { ++quits; });
    }
    // Fires the menu callback the tray received from setupTray, which the constructor has already
    // run.
    void menu(const std::string& id) { tray.created->onMenuItem(id); }
    // Drops the records left by setup so a case sees only what its own act caused; visibility is
    // left as it is.
    void clear() {
        windows.log.clear();
        events.emitted.clear();
    }
};

const Log kShowMain = {"show main", "focus main"};
// A toggle asks about visibility first, then shows and focuses the main window or hides it; mode
// and lock hotkeys show and focus without asking.
const Log kToggleShows = {"isVisible main", "show main", "focus main"};
const Log kToggleHides = {"isVisible main", "hide main"};

struct Trigger {
    std::string name;
    std::function<void(Program&)> act;
    std::optional<bool> mainVisible;  // nothing: there is no main window
    Log windowCalls;
    Events events;
    int quits = 0;
};

TEST(HotkeyControl, FixedHotkeysAndTrayActOnTheMainWindow) {
    // The press itself must succeed, since press returns false for a text that is not registered.
    auto press = [](std::string text) {
        return [text](Program& p) { ASSERT_TRUE(p.hotkeys.press(text)); };
    };
    auto menu = [](std::string id) { return [id](Program& p) { p.menu(id); }; };
    auto trayToggle = [](Program& p) { p.tray.created->onToggle(); };
    const Json board = "board";
    const Trigger triggers[] = {
        {"Ctrl+Shift+Space, main shown", press("Ctrl+Shift+Space"), true, kToggleHides, {}},
        {"Ctrl+Shift+Space, main hidden", press("Ctrl+Shift+Space"), false, kToggleShows, {}},
        {"Ctrl+Shift+Space, no answer", press("Ctrl+Shift+Space"), {}, kToggleShows, {}},
        {"Ctrl+Shift+1", press("Ctrl+Shift+1"), false, kShowMain, {{"hotkey:mode", board}}},
        {"Ctrl+Shift+2", press("Ctrl+Shift+2"), true, kShowMain, {{"hotkey:mode", "tasks"}}},
        {"Ctrl+Shift+3", press("Ctrl+Shift+3"), true, kShowMain, {{"hotkey:mode", "ai"}}},
        {"Ctrl+Shift+L", press("Ctrl+Shift+L"), true, kShowMain, {{"hotkey:lock", nullptr}}},
        {"menu show, main shown", menu("show"), true, kToggleHides, {}},
        {"menu show, main hidden", menu("show"), false, kToggleShows, {}},
        {"menu board", menu("board"), false, kShowMain, {{"hotkey:mode", board}}},
        {"menu quit", menu("quit"), true, {}, {}, 1},
        {"menu unknown id", menu("settings"), true, {}, {}},
        {"icon toggle, main shown", trayToggle, true, kToggleHides, {}},
        {"icon toggle, main hidden", trayToggle, false, kToggleShows, {}},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        Program p;
        // Without a main entry, the window control has no answer about visibility, and the toggle
        // then shows the window just as it does when the window is hidden.
        p.windows.visible.erase("main");
        if (t.mainVisible) p.windows.visible["main"] = *t.mainVisible;
        // Clearing after setting visibility leaves only the calls made by act.
        p.clear();
        t.act(p);
        EXPECT_EQ(p.windows.log, t.windowCalls);
        EXPECT_EQ(p.events.emitted, t.events);
        EXPECT_EQ(p.quits, t.quits);
    }
}

// perform runs the same action as the matching hotkey. A non-empty token is set on the window
// control before the action and reset to empty after it; an empty token adds no token calls.
TEST(HotkeyControl, ActionsFromOutsideDoWhatTheirHotkeyDoesWithTheToken) {
    struct Case {
        HotkeyAction action;
        std::string token;
        Log windowCalls;
        Events events;
    };
    const Case cases[] = {
        {HotkeyAction::Toggle, "", kToggleHides, {}},
        {HotkeyAction::ModeTasks, "", kShowMain, {{"hotkey:mode", "tasks"}}},
        {HotkeyAction::Toggle, "id_TIME42", {"token id_TIME42", "isVisible main", "hide main", "token "}, {}},
        {HotkeyAction::ModeBoard, "t", {"token t", "show main", "focus main", "token "}, {{"hotkey:mode", "board"}}},
        {HotkeyAction::ModeAi, "t", {"token t", "show main", "focus main", "token "}, {{"hotkey:mode", "ai"}}},
        {HotkeyAction::Lock, "t", {"token t", "show main", "focus main", "token "}, {{"hotkey:lock", nullptr}}},
        {HotkeyAction::Quick, "t",
         {"token t", "isVisible quick", "centre quick", "show quick", "focus quick", "token "},
         {{"quick:open", nullptr}}},
    };
    for (const Case& c : cases) {
        // The trace names the action by the id hotkeyActionInfo gives it.
        SCOPED_TRACE(hotkeyActionInfo(c.action).id + " " + c.token);
        Program p;
        p.clear();
        p.control.perform(c.action, c.token);
        EXPECT_EQ(p.windows.log, c.windowCalls);
        EXPECT_EQ(p.events.emitted, c.events);
    }
}

TEST(HotkeyControl, EveryHotkeyIsRegisteredWithItsPurpose) {
    Program p;
    p.control.registerQuickShortcut("Alt+Q");
    std::map<std::string, std::pair<std::string, std::string>> purposes;
    // Copied into an ordered map so the comparison does not depend on the order of registration.
    for (const auto& [text, purpose] : p.hotkeys.purposes) purposes[text] = {purpose.id, purpose.description};
    EXPECT_EQ(purposes, (std::map<std::string, std::pair<std::string, std::string>>{
                            {"Ctrl+Shift+Space", {"toggle", "表示 / 非表示"}},
                            {"Ctrl+Shift+1", {"mode-board", "BOARD を最前面に出す"}},
                            {"Ctrl+Shift+2", {"mode-tasks", "TASK を開く"}},
                            {"Ctrl+Shift+3", {"mode-ai", "AI を開く"}},
                            {"Ctrl+Shift+L", {"lock", "内容を隠す"}},
                            {"Alt+Q", {"quick", "クイック入力"}},
                        }));
}

TEST(HotkeyControl, TrayShowsIconTooltipAndMenu) {
    Program p;
    // The tooltip names the fixed toggle and BOARD hotkeys, and the menu has exactly three items:
    // toggle, BOARD and quit.
    const TraySpec& spec = *p.tray.created;
    EXPECT_EQ(spec.id, "main-tray");
    EXPECT_EQ(spec.icon, "/icons/tessarindo.png");
    EXPECT_EQ(spec.title, "Tessarindo — Ctrl+Shift+Space で表示切替 / Ctrl+Shift+1 で BOARD");
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : spec.items) items.emplace_back(item.id, item.text);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"show", "表示/非表示"},
                         {"board", "BOARD を開く (Ctrl+Shift+1)"},
                         {"quit", "Tessarindo を終了"}}));
}

// A bare control with nothing registered yet, so the one hotkey marked as taken elsewhere makes
// registerFixedHotkeys throw a HotkeyError naming that text.
TEST(HotkeyControl, StartupFailuresCarryTheReason) {
    FakeGlobalHotkeys hotkeys;
    FakeWindowControl windows;
    RecordingEvents events;
    HotkeyControl control{hotkeys, windows, events};
    hotkeys.takenElsewhere = {"Ctrl+Shift+L"};
    try {
        control.registerFixedHotkeys();
        ADD_FAILURE() << "registered";
    } catch (const HotkeyError& e) {
        EXPECT_STREQ(e.what(), "Ctrl+Shift+L is already taken by another program");
    }

    FakeTray tray;
    tray.failure = "no status notifier";
    // A tray that cannot be created makes setupTray throw TrayError.
    EXPECT_THROW(control.setupTray(tray, {}, [] {}), TrayError);
}

TEST(HotkeyControl, QuickHotkeyOpensTheQuickWindowEveryTime) {
    Program p;
    p.control.registerQuickShortcut("Ctrl+Shift+N");
    // Whether the quick window is already open or not, the hotkey centres it, shows it, focuses it
    // and emits quick:open.
    for (bool alreadyOpen : {false, true}) {
        SCOPED_TRACE(alreadyOpen);
        p.clear();
        ASSERT_TRUE(p.hotkeys.press("Ctrl+Shift+N"));
        EXPECT_EQ(p.windows.log, (Log{"isVisible quick", "centre quick", "show quick", "focus quick"}));
        EXPECT_EQ(p.events.emitted, (Events{{"quick:open", nullptr}}));
        EXPECT_EQ(p.windows.visible["quick"], true);
    }

    // With no quick window, the control stops after asking about its visibility and emits nothing.
    p.windows.visible.erase("quick");
    p.clear();
    ASSERT_TRUE(p.hotkeys.press("Ctrl+Shift+N"));
    EXPECT_EQ(p.windows.log, (Log{"isVisible quick"}));
    EXPECT_TRUE(p.events.emitted.empty());
}

TEST(HotkeyControl, Commands) {
    Program p;
    CommandRegistry registry;
    p.control.registerShellCommands(registry);
    p.control.registerQuickShortcut("Ctrl+Shift+N");

    // The accelerator is parsed loosely, so setting the current shortcut again in another spelling
    // succeeds with a null value.
    Outcome ok = registry.invoke("set_quick_shortcut", {{"accelerator", "ctrl + shift + n"}});
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.value, nullptr);

    // One of the program's own fixed hotkeys is refused like any taken one,
    // and both it and the previous quick shortcut keep working.
    Outcome taken = registry.invoke("set_quick_shortcut", {{"accelerator", "Ctrl+Shift+Space"}});
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.message,
              "このキーは他のアプリが使用中の可能性があります "
              "(Ctrl+Shift+Space is already registered by this program)");
    // The refused request leaves the earlier quick shortcut in place and still registered.
    EXPECT_EQ(shortcutText(*p.control.quickShortcut()), "Ctrl+Shift+N");
    p.clear();
    EXPECT_TRUE(p.hotkeys.press("Ctrl+Shift+N"));
    EXPECT_EQ(p.events.emitted, (Events{{"quick:open", nullptr}}));
    EXPECT_TRUE(p.hotkeys.press("Ctrl+Shift+Space"));
    // The fixed toggle still works, so it hid the main window that was showing.
    EXPECT_EQ(p.windows.visible["main"], false);

    Outcome bad = registry.invoke("set_quick_shortcut", {{"accelerator", "Ctrl+Shift+"}});
    // Parse errors get their own prefix, followed by the parser's description.
    EXPECT_EQ(bad.message, "キーの指定を解釈できません: empty main key in \"Ctrl+Shift+\"");

    Outcome moved = registry.invoke("set_quick_shortcut", {{"accelerator", "Alt+Q"}});
    EXPECT_TRUE(moved.ok);
    // Moving the shortcut unregisters the old text, so pressing it reports no hotkey.
    EXPECT_FALSE(p.hotkeys.press("Ctrl+Shift+N"));
    EXPECT_TRUE(p.hotkeys.press("Alt+Q"));

    // hide_quick always hides, whether the quick window was shown or not.
    for (bool shown : {true, false}) {
        p.windows.visible["quick"] = shown;
        p.clear();
        Outcome hidden = registry.invoke("hide_quick", Json::object());
        EXPECT_TRUE(hidden.ok);
        EXPECT_EQ(hidden.value, nullptr);
        EXPECT_EQ(p.windows.log, (Log{"hide quick"}));
        EXPECT_EQ(p.windows.visible["quick"], false);
    }
}

// setupQuickHotkey reads quickKey from config.yaml in the given directory; with no file it uses
// Ctrl+Shift+N. A key that is refused or cannot be parsed is written to the error stream with a
// prefix and a line end, and no quick shortcut is registered.
TEST(HotkeyControl, StoredQuickKeyAtStartup) {
    test::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    struct Case {
        std::optional<std::string> config;
        std::string error;                 // the standard-error output
        std::optional<std::string> quick;  // registered afterwards
    };
    const Case cases[] = {
        {{}, "", "Ctrl+Shift+N"},
        {"quickKey: Alt+F2\n", "", "Alt+F2"},
        {"quickKey: Ctrl+Shift+Space\n",
         "クイック入力のホットキーを登録できません: このキーは他のアプリが使用中の可能性があります "
         "(Ctrl+Shift+Space is already registered by this program)\n",
         {}},
        {"quickKey: Ctrl+Nope\n",
         "クイック入力のホットキーを登録できません: キーの指定を解釈できません: unknown key "
         "\"Nope\" in \"Ctrl+Nope\"\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.value_or("no file"));
        // Removing the file first keeps an earlier case's config out of the next one.
        std::filesystem::remove(dir / "config.yaml");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Program reads it.
        if (c.config) std::ofstream(dir / "config.yaml") << *c.config;
        Program p;
        std::ostringstream err;
        p.control.setupQuickHotkey(dir, err);
        EXPECT_EQ(err.str(), c.error);
        // The same refusal waits for the settings panel, without the line end.
        EXPECT_EQ(p.control.quickRefusal().value_or(""), c.error.empty() ? "" : c.error.substr(0, c.error.size() - 1));
        std::optional<std::string> quick;
        if (auto s = p.control.quickShortcut()) quick = shortcutText(*s);
        EXPECT_EQ(quick, c.quick);
        // A shortcut that registers later clears it.
        p.control.registerQuickShortcut("Alt+F3");
        // The refusal is cleared once Alt+F3 registers.
        EXPECT_EQ(p.control.quickRefusal(), std::nullopt);
    }
}

}  // namespace
}  // namespace ts

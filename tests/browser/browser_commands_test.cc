/*
 * Checks the browser commands that registerBrowserCommands puts into a CommandRegistry, run
 * against a FakePane and a FakeAiWindows that only record. Each case compares the command's
 * outcome and the exact list of pane calls it caused. call() turns each Outcome into "ok <json>"
 * or "error <message>", so cases compare as plain strings. The tests fix the order of the checks:
 * the address is normalised before the pane-exists check, that check comes before the action name,
 * and the address is checked before the main window. Splitting a show into arrive and run shows
 * that a hide asked for in between wins.
 */
#include "browser/browser_commands.h"

#include <gtest/gtest.h>

#include "fake_browser.h"

namespace ts::browser {
namespace {

using test::FakeAiWindows;
using test::FakePane;

// The fractional x shows that fractions survive, and the height of 0.25 exercises raising sizes
// below 1 to 1, so every placement below records as "10.5,20 300x1".
const Json kBounds = {{"x", 10.5}, {"y", 20}, {"width", 300}, {"height", 0.25}};

class BrowserCommands : public ::testing::Test {
protected:
    // pane and windows are declared before registry, so they are built before it and destroyed
    // after it, and the addresses handed over here stay valid for the registry's whole life.
    BrowserCommands() { registerBrowserCommands(registry, &pane, &windows); }

    std::string call(const std::string& name, const Json& args = Json::object()) {
        const Outcome o = registry.invoke(name, args);
        return o.ok ? "ok " + o.value.dump() : "error " + o.message;
    }
    // Brings the pane into existence through the real show path, then forgets the create record so
    // a test sees only the calls that follow.
    void createPane() {
        ASSERT_EQ(call("browser_show", {{"bounds", kBounds}}), "ok null");
        pane.calls.clear();
    }

    FakePane pane;
    FakeAiWindows windows;
    CommandRegistry registry;
};

// With no pane yet, hide and bounds succeed and do nothing, while each command that needs a page
// fails with the not-open error.
TEST_F(BrowserCommands, BeforeThePaneExists) {
    const std::pair<std::pair<std::string, Json>, std::string> cases[] = {
        {{"browser_hide", {}}, "ok null"},
        {{"browser_bounds", {{"bounds", kBounds}}}, "ok null"},
        {{"browser_navigate", {{"url", "example.com"}}}, "error ブラウザが開いていません"},
        // Normalisation comes first.
        {{"browser_navigate", {{"url", "  "}}}, "error URL が空です"},
        {{"browser_navigate", {{"url", "https://a b"}}}, "error URL を読めません: invalid domain character"},
        {{"browser_action", {{"action", "back"}}}, "error ブラウザが開いていません"},
        // The pane check comes before the action is looked at.
        {{"browser_action", {{"action", "Back"}}}, "error ブラウザが開いていません"},
        {{"browser_current_url", {}}, "error ブラウザが開いていません"},
        {{"browser_focus", {{"to", "first"}}}, "error ブラウザが開いていません"},
        {{"browser_show", {{"bounds", kBounds}, {"url", "\u3000"}}}, "error URL が空です"},
    };
    for (const auto& [command, expected] : cases) EXPECT_EQ(call(command.first, command.second), expected);
    // No case touched the pane, not even the show with a blank address, which fails before any
    // create.
    EXPECT_TRUE(pane.calls.empty());
}

TEST_F(BrowserCommands, ShowCreatesOnceThenPlacesAndShows) {
    // Sizes below 1 are raised to 1; no url means the start page.
    ASSERT_EQ(call("browser_show", {{"bounds", kBounds}, {"url", nullptr}}), "ok null");
    // A null url counts as no url, and the height of 0.25 is recorded as 1.
    EXPECT_EQ(pane.calls, std::vector<std::string>{"create https://claude.ai/new 10.5,20 300x1"});
    pane.calls.clear();
    ASSERT_EQ(call("browser_show", {{"bounds", kBounds}}), "ok null");
    // Once the pane exists, a show places it and shows it instead of creating it; with no url it
    // does not navigate.
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"bounds 10.5,20 300x1", "show"}));
    pane.calls.clear();
    ASSERT_EQ(call("browser_show", {{"bounds", kBounds}, {"url", "天気 東京"}}), "ok null");
    // Text that is not an address becomes a search query: UTF-8 percent-encoded, with the space as
    // +, and navigated only after the place-and-show.
    EXPECT_EQ(pane.calls, (std::vector<std::string>{
                              "bounds 10.5,20 300x1", "show",
                              "navigate https://www.google.com/search?q=%E5%A4%A9%E6%B0%97+%E6%9D%B1%E4%BA%AC"}));
    // A bad address on an existing pane fails after it was placed and shown.
    pane.calls.clear();
    EXPECT_EQ(call("browser_show", {{"bounds", kBounds}, {"url", " "}}), "error URL が空です");
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"bounds 10.5,20 300x1", "show"}));
}

// A show is asked for on the UI thread, runs in the background and lands on
// the UI thread later; a hide runs at once. Whatever the document asked last
// wins, however late an earlier show lands.
TEST_F(BrowserCommands, AShowOvertakenByAHideDoesNothing) {
    // The show command is taken out so its two halves can be driven by hand: arrive stamps the
    // request when it is asked for, and run performs it later with that stamp.
    const Command& show = *registry.find("browser_show");
    const Json placed = {{"bounds", kBounds}};
    // paneFirst decides whether the pane exists before the show is asked for; calls is the exact
    // record expected once the late show has run.
    struct Case {
        const char* name;
        bool paneFirst;
        Json showArgs;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"existing pane", true, placed, {"hide"}},
        // The page is still loaded, out of sight.
        {"existing pane with an address", true, {{"bounds", kBounds}, {"url", "example.com"}},
         {"hide", "navigate https://example.com/"}},
        {"pane still to be made", false, placed, {"create hidden https://claude.ai/new 10.5,20 300x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh FakePane reuses the same object, so the registry still reaches pane
        // while created and calls start over.
        pane = FakePane();
        if (c.paneFirst) createPane();
        // The stamp is taken before the hide, so the hide counts as the later request.
        const std::uint64_t asked = CommandRegistry::arrive(show);
        ASSERT_EQ(call("browser_hide"), "ok null");
        // The overtaken show still reports success. FakePane records nothing for a showAt whose
        // StillWanted is false, and records "create hidden" for a create whose StillWanted is
        // false.
        ASSERT_TRUE(CommandRegistry::run(show, c.showArgs, asked).ok);
        EXPECT_EQ(pane.calls, c.calls);
    }
    // A show asked for after the hide shows.
    pane.calls.clear();
    // Stamped after the hide, this show is still wanted when it runs.
    const std::uint64_t asked = CommandRegistry::arrive(show);
    ASSERT_TRUE(CommandRegistry::run(show, placed, asked).ok);
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"bounds 10.5,20 300x1", "show"}));
}

TEST_F(BrowserCommands, ShowFailures) {
    // Without a main window, a show of an otherwise good request fails.
    pane.mainWindow = false;
    EXPECT_EQ(call("browser_show", {{"bounds", kBounds}}), "error メインウィンドウがありません");
    // The address is checked before the main window is looked for.
    EXPECT_EQ(call("browser_show", {{"bounds", kBounds}, {"url", ""}}), "error URL が空です");
    pane.mainWindow = true;
    pane.refuse = "no web view";
    // A create refused by the pane is wrapped with the open-failed prefix. FakePane throws inside
    // record before it sets created, so the pane still does not exist.
    EXPECT_EQ(call("browser_show", {{"bounds", kBounds}}), "error ブラウザを開けませんでした: no web view");
    EXPECT_FALSE(pane.created);
}

TEST_F(BrowserCommands, CommandsOnAnExistingPane) {
    createPane();
    const std::pair<std::pair<std::string, Json>, std::string> cases[] = {
        {{"browser_navigate", {{"url", "example.com"}}}, "ok \"https://example.com/\""},
        {{"browser_navigate", {{"url", "https://example.com"}}}, "ok \"https://example.com/\""},
        {{"browser_action", {{"action", "back"}}}, "ok null"},
        {{"browser_action", {{"action", "forward"}}}, "ok null"},
        {{"browser_action", {{"action", "reload"}}}, "ok null"},
        {{"browser_action", {{"action", "Back"}}}, "error 未対応の操作です"},
        {{"browser_current_url", {}}, "ok \"https://example.com/\""},
        {{"browser_bounds", {{"bounds", kBounds}}}, "ok null"},
        {{"browser_hide", {}}, "ok null"},
        {{"browser_focus", {{"to", "first"}}}, "ok null"},
        {{"browser_focus", {{"to", "last"}}}, "ok null"},
        {{"browser_focus", {{"to", "document"}}}, "ok null"},
        {{"browser_focus", {{"to", "middle"}}}, "error 未対応の操作です"},
    };
    for (const auto& [command, expected] : cases) EXPECT_EQ(call(command.first, command.second), expected);
    // back and forward run as history scripts while reload has its own call. The refused action
    // and the refused focus target never reach the pane. Both navigates record the same normalised
    // address, and current_url returns it because FakePane keeps the last navigated url.
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"navigate https://example.com/", "navigate https://example.com/",
                                                    "script history.back()", "script history.forward()", "reload",
                                                    "url", "bounds 10.5,20 300x1", "hide", "focus first",
                                                    "focus last", "focus document"}));
    // The shell's own description, unprefixed.
    pane.refuse = "widget gone";
    for (const char* name : {"browser_hide", "browser_current_url"}) EXPECT_EQ(call(name), "error widget gone");
    // reload only reaches the pane after the action name is accepted, and then it fails with the
    // same bare message.
    EXPECT_EQ(call("browser_action", {{"action", "reload"}}), "error widget gone");
}

// Site names must match exactly, case and spaces included. Opening a site whose window already
// exists presents that window instead of creating a second one.
TEST_F(BrowserCommands, OpenAiWebOneWindowPerSite) {
    for (const char* site : {"Claude", " claude", "google", ""})
        EXPECT_EQ(call("open_ai_web", {{"site", site}}), "error 未対応のサイトです") << site;
    // No refused site reaches the window host.
    EXPECT_TRUE(windows.created.empty());

    ASSERT_EQ(call("open_ai_web", {{"site", "claude"}}), "ok null");
    // This second open only presents the window made by the first, as the single "presented" entry
    // below confirms.
    ASSERT_EQ(call("open_ai_web", {{"site", "claude"}}), "ok null");
    ASSERT_EQ(call("open_ai_web", {{"site", "chatgpt"}}), "ok null");
    ASSERT_EQ(windows.created.size(), 2u);
    const AiWindowSpec& claude = windows.created[0];
    EXPECT_EQ(claude.label, "aiweb-claude");
    EXPECT_EQ(claude.title, "Claude - Tessarindo");
    EXPECT_EQ(claude.url, "https://claude.ai/new");
    // Size and minimum size are fixed at 480x760 and 360x480.
    EXPECT_EQ(std::vector<int>({claude.width, claude.height, claude.minWidth, claude.minHeight}),
              std::vector<int>({480, 760, 360, 480}));
    EXPECT_EQ(windows.created[1].label, "aiweb-chatgpt");
    EXPECT_EQ(windows.created[1].title, "ChatGPT - Tessarindo");
    EXPECT_EQ(windows.created[1].url, "https://chatgpt.com/");
    EXPECT_EQ(windows.presented, std::vector<std::string>{"aiweb-claude"});
}

TEST_F(BrowserCommands, RefusedWindow) {
    windows.refuse = "label taken";
    // A refusal from the window host is wrapped with the prefix that says the window could not be
    // opened.
    EXPECT_EQ(call("open_ai_web", {{"site", "chatgpt"}}), "error ウィンドウを開けませんでした: label taken");
}

}  // namespace
}  // namespace ts::browser

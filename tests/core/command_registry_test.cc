/*
 * Tests CommandRegistry::invoke with four commands registered in the fixture. Each entry has a
 * name, typed argument specs (a third field set to true marks an argument optional), a Runs value
 * and a handler that returns Json. invoke returns an Outcome holding ok, message and value. The
 * tests show that names match exactly, that arguments are checked before any handler runs, that
 * extra keys are ignored, and that a thrown CommandError becomes the message unchanged. Handlers
 * count their calls, so the tests can show that rejected invocations never reached them.
 */
#include "core/command_registry.h"

#include <gtest/gtest.h>

#include "core/command_error.h"

namespace ts {
namespace {

struct Fixture : ::testing::Test {
    CommandRegistry registry;
    int calls = 0;
    // Set by browser_show to the url string, or to null when the argument was not given.
    Json lastUrl;

    void SetUp() override {
        registry.add({"save_board", {{"id", ArgType::Id}, {"content", ArgType::String}}, Runs::UI,
                      [this](const Args& a) {
                          ++calls;
                          return Json{{"id", a.id("id")}, {"content", a.str("content")}};
                      }});
        // The true in the url spec makes it optional; the absent and null cases below rely on it.
        registry.add({"browser_show", {{"bounds", ArgType::Bounds}, {"url", ArgType::String, true}}, Runs::Background,
                      [this](const Args& a) {
                          ++calls;
                          lastUrl = a.has("url") ? Json(a.str("url")) : Json();
                          return Json();
                      }});
        registry.add({"save_tasks", {{"tasks", ArgType::Any}}, Runs::UI, [this](const Args& a) {
                          ++calls;
                          return a.value("tasks");
                      }});
        // Always throws, to show that a handler's CommandError text becomes the Outcome message.
        registry.add({"fails", {}, Runs::UI, [](const Args&) -> Json { throw CommandError("ダメです"); }});
    }
};

TEST_F(Fixture, UnknownNameIsReportedAsSent) {
    // Case differences, a leading blank and the empty name all fail to match, and the message
    // repeats the name exactly as sent.
    for (std::string name : {"nope", "Save_Board", " save_board", ""}) {
        Outcome o = registry.invoke(name, Json::object());
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, "Command " + name + " not found");
    }
}

TEST_F(Fixture, BadArgumentsFailBeforeTheHandlerRuns) {
    struct Case {
        const char* command;
        Json args;
        const char* message;
    };
    // Each message names the argument and command, then what was found and the type wanted. Ids
    // must be integers from 0 to 4294967295, so -1, 4294967296, 1.5, a numeric string and null all
    // fail, and bounds fields are checked as f64.
    const Case cases[] = {
        {"save_board", {{"id", "3"}, {"content", ""}},
         "invalid args `id` for command `save_board`: invalid type: string \"3\", expected u32"},
        {"save_board", {{"id", -1}, {"content", ""}},
         "invalid args `id` for command `save_board`: invalid value: integer `-1`, expected u32"},
        {"save_board", {{"id", 4294967296ull}, {"content", ""}},
         "invalid args `id` for command `save_board`: invalid value: integer `4294967296`, expected u32"},
        {"save_board", {{"id", 1.5}, {"content", ""}},
         "invalid args `id` for command `save_board`: invalid type: floating point `1.5`, expected u32"},
        {"save_board", {{"id", nullptr}, {"content", ""}},
         "invalid args `id` for command `save_board`: invalid type: null, expected u32"},
        {"save_board", {{"content", ""}},
         "invalid args `id` for command `save_board`: command save_board missing required key id"},
        {"save_board", {{"id", 1}},
         "invalid args `content` for command `save_board`: command save_board missing required key content"},
        {"save_board", {{"id", 1}, {"content", 7}},
         "invalid args `content` for command `save_board`: invalid type: integer `7`, expected a string"},
        {"save_board", Json::object(),
         "invalid args `id` for command `save_board`: command save_board missing required key id"},
        {"save_tasks", Json::object(),
         "invalid args `tasks` for command `save_tasks`: command save_tasks missing required key tasks"},
        {"browser_show", {{"bounds", {{"x", 1}, {"y", 2}, {"width", "3"}, {"height", 4}}}},
         "invalid args `bounds` for command `browser_show`: invalid type: string \"3\", expected f64"},
        {"browser_show", {{"bounds", {{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}}, {"url", true}},
         "invalid args `url` for command `browser_show`: invalid type: boolean `true`, expected a string"},
    };
    for (const Case& c : cases) {
        Outcome o = registry.invoke(c.command, c.args);
        EXPECT_FALSE(o.ok) << c.args.dump();
        EXPECT_EQ(o.message, c.message);
    }
    // No row reached a handler, which shows that validation ran first.
    EXPECT_EQ(calls, 0);
}

TEST_F(Fixture, GoodArgumentsReachTheHandler) {
    // 4294967295 is the largest u32 and passes; the extra key is ignored and does not appear in
    // the echoed result.
    Outcome o = registry.invoke("save_board", {{"id", 4294967295ull}, {"content", "a\nb"}, {"extra", 1}});
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(o.value, (Json{{"id", 4294967295ull}, {"content", "a\nb"}}));
    EXPECT_TRUE(registry.invoke("save_board", {{"id", 0}, {"content", ""}}).ok);
    // An Any argument accepts null, though the empty-object row above shows the key must still be
    // present.
    EXPECT_TRUE(registry.invoke("save_tasks", {{"tasks", nullptr}}).ok);
}

TEST_F(Fixture, OptionalArgumentAbsentOrNullIsNotGiven) {
    const Json bounds = {{"x", 0}, {"y", 0}, {"width", 10.5}, {"height", 10}};
    // The marker is reset before each call, so a null result shows the handler set it rather than
    // a value left over from earlier.
    lastUrl = "unset";
    ASSERT_TRUE(registry.invoke("browser_show", {{"bounds", bounds}}).ok);
    EXPECT_TRUE(lastUrl.is_null());
    lastUrl = "unset";
    ASSERT_TRUE(registry.invoke("browser_show", {{"bounds", bounds}, {"url", nullptr}}).ok);
    EXPECT_TRUE(lastUrl.is_null());
    ASSERT_TRUE(registry.invoke("browser_show", {{"bounds", bounds}, {"url", "https://x"}}).ok);
    EXPECT_EQ(lastUrl, "https://x");
}

TEST_F(Fixture, HandlerFailureIsItsMessageAlone) {
    Outcome o = registry.invoke("fails", Json::object());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, "ダメです");
    // A failing handler leaves value null.
    EXPECT_TRUE(o.value.is_null());
}

TEST(OsErrorMessage, HasTheSystemTextAndCode) {
    // The format is the system's text for the code, followed by the code in parentheses after "os
    // error".
    EXPECT_EQ(osErrorMessage(13), "Permission denied (os error 13)");
    EXPECT_EQ(osErrorMessage(2), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace ts

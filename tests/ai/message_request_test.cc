#include "ai/message_request.h"

#include <gtest/gtest.h>

#include "core/command_error.h"

namespace ts::ai {
namespace {

Json body(const Json& messages, const Json& images) { return buildRequestBody(messages, "sys", images); }

TEST(MessageRequest, FixedSettingsAndConversation) {
    const Json messages = Json::array({{{"role", "user"}, {"content", "hi"}, {"extra", 1}},
                                       Json::array({"assistant", "hello"})});
    EXPECT_EQ(body(messages, nullptr), (Json{
        {"model", "claude-sonnet-5"},
        {"max_tokens", 4096},
        {"thinking", {{"type", "disabled"}}},
        {"stream", true},
        {"system", "sys"},
        {"messages", {{{"role", "user"}, {"content", "hi"}}, {{"role", "assistant"}, {"content", "hello"}}}},
    }));
}

TEST(MessageRequest, ImagesGoToTheLastMessage) {
    const Json png = {{"mediaType", "image/png"}, {"data", "iVBORw0K"}};
    const Json jpeg = {{"mediaType", "image/jpeg"}, {"data", "/9j/4AAQ"}};
    auto imageBlock = [](const Json& i) {
        return Json{{"type", "image"},
                    {"source", {{"type", "base64"}, {"media_type", i["mediaType"]}, {"data", i["data"]}}}};
    };
    const Json conversation = Json::array({{{"role", "user"}, {"content", "前の質問"}},
                                           {{"role", "user"}, {"content", "この写真は何ですか？"}}});

    Json sent = body(conversation, Json::array({png, jpeg}))["messages"];
    EXPECT_EQ(sent[0]["content"], "前の質問");
    EXPECT_EQ(sent[1]["content"], Json::array({imageBlock(png), imageBlock(jpeg),
                                               {{"type", "text"}, {"text", "この写真は何ですか？"}}}));

    Json empty = body(Json::array({{{"role", "user"}, {"content", ""}}}), Json::array({png}))["messages"];
    EXPECT_EQ(empty[0]["content"], Json::array({imageBlock(png), {{"type", "text"}, {"text", ""}}}));

    EXPECT_EQ(body(Json::array(), Json::array({png}))["messages"], Json::array());
    EXPECT_EQ(body(conversation, Json::array())["messages"], conversation);
}

TEST(MessageRequest, MalformedElementsAreRejectedAsArguments) {
    struct Case {
        Json messages, images;
        const char* message;
    };
    const Case cases[] = {
        {Json::array({{{"role", "user"}}}), nullptr,
         "invalid args `messages` for command `ai_send`: element 0: missing field `content`"},
        {Json::array({{{"role", "user"}, {"content", "a"}}, {{"role", 1}, {"content", "b"}}}), nullptr,
         "invalid args `messages` for command `ai_send`: element 1: `role` must be a string"},
        {Json::array({"user: hi"}), nullptr,
         "invalid args `messages` for command `ai_send`: element 0: expected an object with `role` and `content`"},
        {Json::array({Json::array({"user", 3})}), nullptr,
         "invalid args `messages` for command `ai_send`: element 0: role and content must be strings"},
        {Json::array(), Json::array({{{"mediaType", "image/png"}}}),
         "invalid args `images` for command `ai_send`: element 0: missing field `data`"},
        {Json::array(), Json::array({"iVBOR"}),
         "invalid args `images` for command `ai_send`: element 0: expected an object with `mediaType` and `data`"},
    };
    for (const Case& c : cases) {
        try {
            checkSendArgs(c.messages, c.images);
            ADD_FAILURE() << "accepted " << c.messages << " " << c.images;
        } catch (const CommandError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_NO_THROW(checkSendArgs(Json::array({Json::array({"user", "hi"})}), nullptr));
}

}  // namespace
}  // namespace ts::ai

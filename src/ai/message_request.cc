#include "ai/message_request.h"

#include "core/command_error.h"

namespace ts::ai {
namespace {

[[noreturn]] void invalid(const char* arg, std::size_t index, const std::string& detail) {
    throw CommandError(std::string("invalid args `") + arg + "` for command `ai_send`: element " +
                       std::to_string(index) + ": " + detail);
}

void requireString(const Json& object, const char* member, const char* arg, std::size_t index) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) invalid(arg, index, std::string("missing field `") + member + "`");
    if (!it->is_string()) invalid(arg, index, std::string("`") + member + "` must be a string");
}

// {role, content} of one message, in either accepted form.
std::pair<const Json*, const Json*> roleAndContent(const Json& m) {
    if (m.is_array() && m.size() == 2) return {&m[0], &m[1]};
    return {&m.at("role"), &m.at("content")};
}

}  // namespace

void checkSendArgs(const Json& messages, const Json& images) {
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Json& m = messages[i];
        if (m.is_array() && m.size() == 2) {
            if (!m[0].is_string() || !m[1].is_string()) invalid("messages", i, "role and content must be strings");
        } else if (m.is_object()) {
            requireString(m, "role", "messages", i);
            requireString(m, "content", "messages", i);
        } else {
            invalid("messages", i, "expected an object with `role` and `content`");
        }
    }
    if (images.is_null()) return;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i].is_object()) invalid("images", i, "expected an object with `mediaType` and `data`");
        requireString(images[i], "mediaType", "images", i);
        requireString(images[i], "data", "images", i);
    }
}

Json buildRequestBody(const Json& messages, const std::string& system, const Json& images) {
    Json conversation = Json::array();
    for (const Json& m : messages) {
        auto [role, content] = roleAndContent(m);
        conversation.push_back({{"role", *role}, {"content", *content}});
    }
    if (images.is_array() && !images.empty() && !conversation.empty()) {
        Json& last = conversation.back();
        Json blocks = Json::array();
        for (const Json& image : images)
            blocks.push_back({{"type", "image"},
                              {"source", {{"type", "base64"}, {"media_type", image.at("mediaType")}, {"data", image.at("data")}}}});
        const Json& content = last["content"];
        blocks.push_back({{"type", "text"}, {"text", content.is_string() ? content : Json("")}});
        last["content"] = std::move(blocks);
    }
    return {
        {"model", "claude-sonnet-5"},
        {"max_tokens", 4096},
        {"thinking", {{"type", "disabled"}}},
        {"stream", true},
        {"system", system},
        {"messages", std::move(conversation)},
    };
}

}  // namespace ts::ai

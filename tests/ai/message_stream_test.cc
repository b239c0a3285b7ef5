#include "ai/message_stream.h"

#include <gtest/gtest.h>

#include "fake_api_server.h"

namespace ts::ai {
namespace {

using test::deltaLine;
using Deltas = std::vector<std::string>;

struct Outcome {
    Deltas deltas;
    std::optional<std::string> error;
};

Outcome readAll(MessageStream& stream, const std::vector<std::string>& chunks) {
    Outcome out;
    for (const std::string& chunk : chunks) {
        auto read = stream.feed(chunk);
        out.deltas.insert(out.deltas.end(), read.deltas.begin(), read.deltas.end());
        if (read.error) {
            out.error = read.error;
            break;
        }
    }
    return out;
}

TEST(MessageStream, ReadsDataLinesOnly) {
    struct Case {
        const char* name;
        std::string body;
        Deltas deltas;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"full answer",
         "event: message_start\ndata: {\"type\":\"message_start\"}\n\n" + deltaLine("こんにちは") + deltaLine("、世界") +
             "data: {\"type\":\"message_stop\"}\n",
         {"こんにちは", "、世界"}, {}},
        {"CR LF lines and padding", "  data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"a\"}}  \r\n", {"a"}, {}},
        {"empty or missing text", "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"\"}}\n"
                                  "data: {\"type\":\"content_block_delta\",\"delta\":{\"partial_json\":\"{}\"}}\n"
                                  "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":7}}\n",
         {}, {}},
        {"no blank after the colon", "data:{\"type\":\"content_block_delta\",\"delta\":{\"text\":\"a\"}}\n", {}, {}},
        {"event line alone", "event: content_block_delta\n\n", {}, {}},
        {"comment and bad JSON", ": ping\ndata: {oops\ndata: [1]\ndata: {\"type\":5}\n" + deltaLine("ok"), {"ok"}, {}},
        {"unfinished last line", deltaLine("a") + "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"b\"}}",
         {"a"}, {}},
        {"error event", deltaLine("a") + "event: error\ndata: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\","
                                          "\"message\":\"Overloaded\"}}\n" + deltaLine("never"),
         {"a"}, "Overloaded"},
        {"error without message", "data: {\"type\":\"error\",\"error\":{}}\n", {}, "不明なエラー"},
    };
    for (const Case& c : cases) {
        MessageStream stream;
        Outcome out = readAll(stream, {c.body});
        EXPECT_EQ(out.deltas, c.deltas) << c.name;
        EXPECT_EQ(out.error, c.error) << c.name;
    }
}

TEST(MessageStream, AnySplitOfTheBodyGivesTheSameDeltas) {
    const std::string body = deltaLine("日本語のテキスト") + "\r\n" + deltaLine("🎉 done");
    for (std::size_t a = 0; a <= body.size(); ++a) {
        MessageStream stream;
        Outcome out = readAll(stream, {body.substr(0, a), body.substr(a)});
        ASSERT_EQ(out.deltas, (Deltas{"日本語のテキスト", "🎉 done"})) << "split at " << a;
    }
}

TEST(MessageStream, InvalidBytesBecomeReplacementCharacters) {
    MessageStream stream;
    Outcome out = readAll(stream, {"data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"a\xFF" "b\"}}\n"});
    EXPECT_EQ(out.deltas, Deltas{"a\xEF\xBF\xBD" "b"});
}

}  // namespace
}  // namespace ts::ai

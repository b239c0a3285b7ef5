// The Messages API request of one ai_send run: fixed model and limits, the
// caller's system prompt and conversation, and pictures attached to the
// last message.
#pragma once
#include <string>

#include "core/json.h"

namespace ts::ai {

// Checks each element of `messages` (an object with string `role` and
// `content`, or a [role, content] pair of strings) and of `images` (null,
// or objects with string `mediaType` and `data`). Throws CommandError with
// the command layer's "invalid args" message.
void checkSendArgs(const Json& messages, const Json& images);

// The request body. Images are attached only when there is a message to
// attach them to.
Json buildRequestBody(const Json& messages, const std::string& system, const Json& images);

}  // namespace ts::ai

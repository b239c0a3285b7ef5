// ai_send: one conversation posted to the Messages API, the answer streamed
// back as "ai:delta" events and closed by "ai:done". Every failure is one
// message the document can show as it is.
#pragma once
#include <string>

#include "ai/ai_services.h"
#include "core/json.h"

namespace ts::ai {

// `messages` and `images` have passed checkSendArgs. Throws CommandError.
void sendMessages(AiServices& services, const Json& messages, const std::string& system, const Json& images);

}  // namespace ts::ai

// ai_send_cli: one prompt handed to an AI command-line tool run by the
// system's command interpreter (platform/shell_command.h), its standard
// output streamed back as "ai:delta" events as soon as it decodes, "ai:done"
// when the tool exits with 0. Every failure is one message; a cancel kills
// the interpreter and waits for it.
#pragma once
#include <string>

#include "ai/ai_services.h"

namespace ts::ai {

// Throws CommandError.
void sendToCli(AiServices& services, const std::string& command, const std::string& prompt);

}  // namespace ts::ai

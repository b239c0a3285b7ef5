// The AI command-line tools of the two subscription plans: whether a plan's
// tool is installed and signed in, starting its own sign-in, and the names
// of its enabled plugins. Tools are started by name through PATH, never
// through a shell, and never killed: one that outlives its command keeps
// running and is still reaped when it exits.
#pragma once
#include <string>

#include "ai/ai_services.h"
#include "core/json.h"

namespace ts::ai {

// {installed, authenticated}. Throws CommandError.
Json cliStatus(const AiServices& services, const std::string& provider);
// Starts the sign-in and returns at once. Throws CommandError.
void cliLogin(const std::string& provider);
// Array of plugin names. Throws CommandError.
Json cliPluginList(const AiServices& services, const std::string& provider);

}  // namespace ts::ai

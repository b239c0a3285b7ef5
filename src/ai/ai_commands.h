// The AI commands of the command layer: the API key vault (ai_set_key,
// ai_has_key, ai_delete_key), runs that stream their answer as events
// (ai_send, ai_send_cli, stopped by ai_cancel) and the CLI tool checks
// (ai_cli_status, ai_cli_login, ai_plugin_list).
#pragma once
#include "ai/ai_services.h"
#include "core/command_registry.h"

namespace ts {

// `services` must outlive the registry.
void registerAiCommands(CommandRegistry& registry, AiServices& services);

}  // namespace ts

#include "ai/ai_commands.h"

#include "ai/cli_bridge.h"
#include "ai/cli_tools.h"
#include "ai/key_vault.h"
#include "ai/message_request.h"
#include "ai/messages_client.h"

namespace ts {
namespace {

ai::KeyVault vault(AiServices& services) { return ai::KeyVault(*services.credentials); }

}  // namespace

void registerAiCommands(CommandRegistry& registry, AiServices& s) {
    registry.add({"ai_set_key", {{"key", ArgType::String}}, Runs::UI, [&s](const Args& a) {
                      vault(s).setKey(a.str("key"));
                      return Json();
                  }});
    registry.add({"ai_has_key", {}, Runs::UI, [&s](const Args&) {
                      return Json(vault(s).hasKey());
                  }});
    registry.add({"ai_delete_key", {}, Runs::UI, [&s](const Args&) {
                      vault(s).deleteKey();
                      return Json();
                  }});
    registry.add({"ai_cancel", {}, Runs::UI, [&s](const Args&) {
                      s.runState.cancel();
                      return Json();
                  }});
    registry.add({"ai_send",
                  {{"messages", ArgType::Array}, {"system", ArgType::String}, {"images", ArgType::Array, true}},
                  Runs::Background, [&s](const Args& a) {
                      ai::checkSendArgs(a.value("messages"), a.value("images"));
                      ai::sendMessages(s, a.value("messages"), a.str("system"), a.value("images"));
                      return Json();
                  }});
    registry.add({"ai_send_cli", {{"command", ArgType::String}, {"prompt", ArgType::String}}, Runs::Background,
                  [&s](const Args& a) {
                      ai::sendToCli(s, a.str("command"), a.str("prompt"));
                      return Json();
                  }});
    registry.add({"ai_cli_status", {{"provider", ArgType::String}}, Runs::Background,
                  [&s](const Args& a) { return ai::cliStatus(s, a.str("provider")); }});
    registry.add({"ai_cli_login", {{"provider", ArgType::String}}, Runs::Background, [](const Args& a) {
                      ai::cliLogin(a.str("provider"));
                      return Json();
                  }});
    registry.add({"ai_plugin_list", {{"provider", ArgType::String}}, Runs::Background,
                  [&s](const Args& a) { return ai::cliPluginList(s, a.str("provider")); }});
}

}  // namespace ts

/*
 * Registers each command group with its own services. The AI services get the event sink and base
 * address just before registerAiCommands, so those two AppServices fields must be set before this
 * call.
 */
#include "app/app_commands.h"

#include "ai/ai_commands.h"
#include "browser/browser_commands.h"
#include "storage/photo_commands.h"
#include "storage/recovery_commands.h"
#include "storage/storage_commands.h"

namespace ts {

void registerAppCommands(CommandRegistry& registry, AppServices& services) {
    registerStorageCommands(registry, services.baseDir, services.known);
    registerRecoveryCommands(registry, services.stateDir);
    registerPhotoCommands(registry, services.baseDir);
    services.ai.events = services.events;
    services.ai.apiBaseUrl = services.apiBaseUrl;
    registerAiCommands(registry, services.ai);
    browser::registerBrowserCommands(registry, services.browserPane, services.aiWindows);
}

}  // namespace ts

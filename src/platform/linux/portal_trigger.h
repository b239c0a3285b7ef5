// A Shortcut in the trigger form of the desktop's shortcut services
// ("CTRL+SHIFT+n", "ALT+F2", "CTRL+SHIFT+space"): modifier names in capitals
// joined by "+", then the key's X keysym name.
#pragma once
#include <string>

#include "platform/global_hotkeys.h"

namespace ts {

std::string portalTrigger(const Shortcut& shortcut);

}  // namespace ts

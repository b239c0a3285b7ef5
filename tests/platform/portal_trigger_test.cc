#include "platform/linux/portal_trigger.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

TEST(PortalTrigger, ModifiersInCapitalsThenTheKeysymName) {
    constexpr unsigned ctrlShift = Shortcut::Ctrl | Shortcut::Shift;
    const std::pair<Shortcut, std::string> cases[] = {
        {{ctrlShift, "Space"}, "CTRL+SHIFT+space"},
        {{ctrlShift, "N"}, "CTRL+SHIFT+n"},
        {{ctrlShift, "1"}, "CTRL+SHIFT+1"},
        {{Shortcut::Alt, "F2"}, "ALT+F2"},
        {{Shortcut::Super | Shortcut::Ctrl, "Enter"}, "CTRL+LOGO+Return"},
        {{Shortcut::Ctrl | Shortcut::Alt | Shortcut::Shift | Shortcut::Super, "PageDown"},
         "CTRL+SHIFT+ALT+LOGO+Page_Down"},
        {{Shortcut::Ctrl, "/"}, "CTRL+slash"},
        {{Shortcut::Ctrl, "'"}, "CTRL+apostrophe"},
        {{Shortcut::Ctrl, "`"}, "CTRL+grave"},
        {{Shortcut::Ctrl, "\\"}, "CTRL+backslash"},
        {{0, "F24"}, "F24"},
    };
    for (const auto& [shortcut, trigger] : cases) {
        SCOPED_TRACE(shortcutText(shortcut));
        EXPECT_EQ(portalTrigger(shortcut), trigger);
    }
}

}  // namespace
}  // namespace ts

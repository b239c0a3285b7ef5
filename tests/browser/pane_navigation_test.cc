/*
 * Checks which addresses the browser pane may load. Main frames may show only web addresses. Inner
 * frames may also use the about:blank, about:srcdoc, data and blob forms, and nothing else.
 * New-window requests go to the URI launcher only for parseable http or https addresses, rewritten
 * to standard form first.
 */
#include "browser/pane_navigation.h"

#include <gtest/gtest.h>

#include "browser/new_window_request.h"
#include "platform/fake/fake_uri_launcher.h"

namespace ts::browser {
namespace {

// frame is what any frame may load; mainFrame is what the top-level page may show, which is always
// the narrower set here.
TEST(PaneNavigation, WhatFramesAndTheMainFrameMayLoad) {
    struct Case {
        const char* uri;
        bool frame;
        bool mainFrame;
    };
    const Case cases[] = {
        {"https://claude.ai/new", true, true},
        {"http://127.0.0.1:8080/x", true, true},
        // What sign-in and captcha widgets build their frames from.
        {"about:blank", true, false},
        {"about:srcdoc", true, false},
        {"about:blank#top", true, false},
        {"data:text/html,<p>hi</p>", true, false},
        {"blob:https://claude.ai/5effff6f-b82c-4a56-93d6-433285bd667b", true, false},
        // Refused everywhere.
        {"about:config", false, false},
        {"tessarindo://app/index.html", false, false},
        {"file:///etc/passwd", false, false},
        {"mailto:someone@example.com", false, false},
        {"javascript:alert(1)", false, false},
        {"", false, false},
    };
    // A fragment after about:blank still counts as about:blank, while other about: pages and the
    // empty string are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(frameMayLoad(c.uri), c.frame) << c.uri;
        EXPECT_EQ(mainFrameMayShow(c.uri), c.mainFrame) << c.uri;
    }
}

TEST(PaneNavigation, NewWindowsOpenOnlyWebAddressesOutside) {
    FakeUriLauncher launcher;
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com", true},
        {"HTTP://Example.COM/a/../b", true},
        {"about:blank", false},
        {"file:///etc/passwd", false},
        {"tessarindo://app/index.html", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
    };
    // openNewWindowRequest returns whether it handed the address to the launcher. An http address
    // that does not parse, such as one with a space in the host, is refused.
    for (const auto& [uri, opened] : cases) EXPECT_EQ(openNewWindowRequest(launcher, uri), opened) << uri;
    // In the standard text form.
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"https://example.com/", "http://example.com/b"}));
}

}  // namespace
}  // namespace ts::browser

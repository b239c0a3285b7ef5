// Automation mode (`tessarindo --automation`): lets a WebDriver session
// (WebKitWebDriver) drive the program's own documents, for end-to-end tests.
//
// Without the flag the web context refuses every automation request. With
// it, the context accepts one, the session is told the program's name and
// version, and a request for a new browsing context is answered with the
// main document view: the program never opens a page of the driver's
// choosing. Only the main and quick document views are built as automation
// views; no other web view is ever driven.
#pragma once
#include <webkit2/webkit2.h>

#include <functional>

namespace ts::shell {

// `mainView` is asked for the main document view whenever the driver wants a
// browsing context; it must outlive the context. UI thread only.
void allowAutomation(WebKitWebContext* context, std::function<WebKitWebView*()> mainView);

// True when the command line asks for automation mode. Nothing else on the
// command line is read.
bool automationRequested(int argc, char** argv);

}  // namespace ts::shell

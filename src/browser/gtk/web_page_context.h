// The web context for pages from the internet (the browser pane and the AI
// windows): its own web processes, apart from the program's documents, with
// no access to the program's scheme, no automation, and cookies and site
// storage kept under the user's data directory so a sign-in lasts across
// restarts.
#pragma once
#include <webkit2/webkit2.h>

#include <functional>

namespace ts::browser {

// Created on first use and kept for the program's life. UI thread only.
WebKitWebContext* webPageContext();

// Runs `made` with the context once it exists: at once when it does, else
// when first use creates it. Asking creates nothing: the context's network
// process (tens of MiB) starts only when a web page is first wanted.
void whenWebPageContextMade(std::function<void(WebKitWebContext*)> made);

// A web view for internet pages: the shell's default settings.
WebKitWebView* newWebPageView();

}  // namespace ts::browser

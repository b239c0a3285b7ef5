// A web view's own accessible (the toolkit's container around the page) as a
// screen reader meets it: never a place of its own. Left as it comes, the
// toolkit reports it focused whenever the keyboard focus enters the view, and
// the reader announces an object with no name and no state ("unavailable")
// before the page's focused control. Marked redundant, the toolkit reports no
// focus on it; the focus events of the page's own controls still come.
#pragma once
#include <webkit2/webkit2.h>

namespace ts::browser {

// Call once, after the view is made. UI thread only.
void quietContainer(WebKitWebView* view);

}  // namespace ts::browser

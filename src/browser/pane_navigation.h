// Which addresses the pane's pages may load. The page the pane shows (its
// main frame) is always an http or https page; the frames inside a page may
// also hold the blank and inline documents that sign-in and captcha widgets
// are built from (about:blank, about:srcdoc, data:, blob:). The program's
// own scheme, file: and everything else stay refused in every frame.
#pragma once
#include <string_view>

namespace ts::browser {

// Whether a navigation in any frame of the pane may go ahead.
bool frameMayLoad(std::string_view uri);

// Whether the main frame may show what a navigation brought.
bool mainFrameMayShow(std::string_view uri);

}  // namespace ts::browser

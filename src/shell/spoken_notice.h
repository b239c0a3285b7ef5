// A notice for the screen reader, shown by the toolkit itself: an invisible
// label in a window that takes the notification role and is shown anew for
// each text. Screen readers that present no live regions of the web view
// (Orca 43 for WebKitGTK) still speak a notification that appears.
//
// Threading: UI thread only.
#pragma once
#include <gtk/gtk.h>

#include <string>

namespace ts::shell {

class SpokenNotice {
public:
    // Lays the label over `overlay`'s content, hidden until the first say().
    explicit SpokenNotice(GtkOverlay* overlay);
    SpokenNotice(const SpokenNotice&) = delete;
    SpokenNotice& operator=(const SpokenNotice&) = delete;

    // Presents `text` once; an empty text only takes the last one away.
    void say(const std::string& text);

private:
    GtkWidget* label_;
};

}  // namespace ts::shell

// When a window of the program counts as holding the user's focus.
//
// GTK's "active" alone is not enough: a global hotkey's keyboard grab makes
// GTK report the window inactive while the X focus stays where it was, so the
// X focus tree is asked too; only a real move of the focus counts, or every
// hotkey press would hide "quick" and blur "main". And a modal dialog of the
// program's own over the window (a file chooser) holds the user's attention
// for it as long as it is shown; when the dialog goes, the focus is given
// back to the window and looked at again once that has had time to arrive.
//
// Threading: UI thread only.
#pragma once
#include <gtk/gtk.h>

#include <functional>

namespace ts::shell {

class FocusPolicy {
public:
    // `refocus` gives the focus back to the window after its dialog went;
    // `recheck` has the focus looked at again a moment later.
    FocusPolicy(GtkWindow* window, std::function<void()> refocus, std::function<void()> recheck);
    ~FocusPolicy();
    FocusPolicy(const FocusPolicy&) = delete;
    FocusPolicy& operator=(const FocusPolicy&) = delete;

    // Whether the window counts as focused now; starts watching a modal
    // dialog shown over it.
    bool holdsFocus();

private:
    static void onModalHidden(GtkWidget*, gpointer self);
    static gboolean onModalSettled(gpointer self);

    bool xFocusInside() const;
    GtkWindow* shownModal() const;
    void watchModal(GtkWindow* modal);
    void forgetModal();

    GtkWindow* window_;
    std::function<void()> refocus_;
    std::function<void()> recheck_;
    GtkWindow* modal_ = nullptr;  // the modal dialog watched for its going (weak)
    gulong modalHidden_ = 0;
    guint modalSettle_ = 0;
};

}  // namespace ts::shell

// One of the program's windows: a frameless, transparent, always-on-top GTK
// window around a document view, created once and only ever hidden. A close
// request hides it; a window marked hideWhenInactive hides when it loses
// focus; focus changes reach its document as the "window:focus" event, as
// focus_policy.h counts them, and the pointer entering or leaving the whole
// window as "window:pointer".
//
// Threading: UI thread only.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/document_view.h"
#include "shell/focus_policy.h"
#include "shell/spoken_notice.h"
#include "shell/window_spec.h"
#include "shell/window_state.h"

namespace ts::shell {

class AppWindow {
public:
    // Creates the window (shown and focused when its WindowSpec asks), with the
    // saved geometry applied when given.
    AppWindow(const WindowSpec& spec, std::unique_ptr<DocumentView> view,
              const std::optional<WindowGeometry>& saved);
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    const WindowSpec& spec() const { return spec_; }
    DocumentView& view() { return *view_; }
    GtkWindow* gtkWindow() const { return window_; }
    // The container the document fills; other views may be laid over it.
    GtkOverlay* overlay() const { return overlay_; }

    bool isVisible() const;
    void show();
    void hide();
    void focus();
    // Presents the window with the desktop's startup or activation id of
    // the request that brought it up, and ends that startup sequence.
    void focusWithStartupId(const std::string& startupId);
    void centre();

    // The document's own operations.
    void startDragging();
    void toggleMaximize();
    // Calls `applied` once the window has taken the new size (at once when
    // it is hidden or already that size).
    void setSize(double width, double height, bool physical, std::function<void()> applied);
    int scaleFactor() const;
    // Physical pixels; the window has no frame, so this is its whole size.
    std::pair<int, int> outerSize() const;
    void setAlwaysOnTop(bool value);
    // How much of the window's content covers the desktop, 0 to 1: the
    // content is drawn through one group with that alpha, so the window's
    // own pixels carry it (with or without a compositor's help). The
    // document cannot do this itself: the engine blends repaints of a
    // translucent element over what was there, ending opaque.
    void setOpacity(double value);

    // Has the screen reader say `text` once (see spoken_notice.h).
    void announce(const std::string& text) { notice_->say(text); }

    // What the window-state file should remember of it now.
    WindowGeometry geometry() const;

    // Tells the document when the window gains or loses the keyboard focus
    // (and hides it on a loss when its WindowSpec asks). By default it runs on
    // each change of this window's activity; `onChange` replaces that, so
    // the owner can recheck every window whenever any of them changes.
    void refreshFocus();
    void setFocusChangeHandler(std::function<void()> onChange) { focusChanged_ = std::move(onChange); }
    // Runs after every move, resize, maximise or hide of the window.
    void setGeometryChangeHandler(std::function<void()> onChange) { geometryChanged_ = std::move(onChange); }

private:
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer self);
    static void onActiveChanged(GObject*, GParamSpec*, gpointer self);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onResizeTimeout(gpointer self);

    void applySize(int width, int height);
    void focusChanged();
    void rememberNormalGeometry();
    void finishResize();

    const WindowSpec& spec_;
    std::unique_ptr<DocumentView> view_;
    GtkWindow* window_ = nullptr;
    GtkOverlay* overlay_ = nullptr;
    std::unique_ptr<SpokenNotice> notice_;
    WindowGeometry normal_;  // the last size and place while not maximised
    bool maximized_ = false;
    bool focused_ = false;
    bool pointerInside_ = false;
    int lastWidth_ = 0;      // the size of the last configure
    int lastHeight_ = 0;
    bool placed_ = false;    // normal_ holds a place of the window's own
    std::function<void()> focusChanged_;
    std::function<void()> geometryChanged_;
    std::function<void()> resizeApplied_;
    guint resizeTimeout_ = 0;
    std::unique_ptr<FocusPolicy> focusPolicy_;
};

}  // namespace ts::shell

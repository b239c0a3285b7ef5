// The native web view laid over the main window that shows web pages for
// the AI mode. Implemented by the desktop shell; tests use a fake.
//
// Every operation may be called from any thread (creation comes from a
// worker thread); the implementation does the work on the UI thread. A
// refused operation throws CommandError with the shell's own description.
#pragma once
#include <functional>
#include <string>

namespace ts::browser {

// Logical pixels relative to the main window's client area.
struct PaneRect {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};

// Asked on the UI thread as a show lands: false when the document hid the
// pane after asking for this show, so the show must not bring it back.
using StillWanted = std::function<bool()>;

class BrowserPane {
public:
    virtual ~BrowserPane() = default;

    virtual bool exists() = 0;
    // False when there is no main window to put the pane in.
    virtual bool hasMainWindow() = 0;
    // Creates the pane on `url`, visible unless `wanted` says otherwise.
    // Throws CommandError(reason).
    virtual void create(const std::string& url, const PaneRect& rect, const StillWanted& wanted) = 0;
    virtual void setBounds(const PaneRect& rect) = 0;
    // Places and shows the pane in one step on the UI thread; nothing at
    // all when `wanted` says no.
    virtual void showAt(const PaneRect& rect, const StillWanted& wanted) = 0;
    virtual void hide() = 0;
    virtual void navigate(const std::string& url) = 0;
    virtual void runScript(const std::string& script) = 0;
    virtual void reload() = 0;
    virtual std::string currentUrl() = 0;
    // The keyboard focus onto the page's first (or last) control, as a Tab
    // (or Shift+Tab) arriving from the document would put it.
    virtual void focusPage(bool first) = 0;
    // The keyboard focus back to the main window's document, when the pane
    // holds it.
    virtual void focusDocument() = 0;
};

}  // namespace ts::browser

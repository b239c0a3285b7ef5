// The AI sites' windows: ordinary top-level windows (title bar, resizable,
// not kept on top), each with a web view on its site. Closing one hides it;
// its page and sign-in stay. Their size and place are remembered across runs
// under their labels, like the main window's.
#pragma once
#include <gtk/gtk.h>

#include <map>
#include <string>

#include "browser/ai_windows.h"
#include "browser/gtk/ui_thread.h"
#include "platform/window_geometry.h"

namespace ts::browser {

class AiWebWindowsGtk : public AiWindows {
public:
    // `saved`: the remembered geometry of windows by label.
    AiWebWindowsGtk(UiThread ui, WindowStates saved) : ui_(std::move(ui)), saved_(std::move(saved)) {}

    bool present(const std::string& label) override;
    void create(const AiWindowSpec& spec) override;

    // What to remember of every window created in this run. UI thread.
    WindowStates geometries() const;

private:
    struct Window {
        GtkWindow* window = nullptr;
        WindowGeometry normal;  // size and place while not maximised
        bool maximized = false;
    };
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer window);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer window);

    UiThread ui_;
    WindowStates saved_;
    std::map<std::string, Window> windows_;  // UI thread only
};

}  // namespace ts::browser

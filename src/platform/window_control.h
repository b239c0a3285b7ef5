// Window operations the back end performs on its own windows, by label
// ("main", "quick"). A label that names no window makes every operation do
// nothing. Implemented by the shell with GTK; faked in tests.
//
// Threading: UI thread only.
#pragma once
#include <optional>
#include <string>

namespace ts {

class WindowControl {
public:
    virtual ~WindowControl() = default;

    // Whether the window is shown (a minimised window counts as shown);
    // nothing when there is no window with that label. Callers also use it
    // to find out whether the window exists.
    virtual std::optional<bool> isVisible(const std::string& label) = 0;
    virtual void show(const std::string& label) = 0;
    virtual void hide(const std::string& label) = 0;
    virtual void focus(const std::string& label) = 0;
    // Centres the window on the screen it is on.
    virtual void centre(const std::string& label) = 0;

    // The desktop's startup or activation id that came with a request from
    // outside (a second launch, the shortcut service). The next focus() of
    // any window presents it with this id, so focus-stealing prevention lets
    // it through; an empty token lets go of one that no window used.
    virtual void useActivationToken(const std::string& token) { (void)token; }
};

}  // namespace ts

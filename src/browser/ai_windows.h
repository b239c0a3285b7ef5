// The separate windows for AI chat sites, one per site. Implemented by the
// desktop shell; tests use a fake. Callable from any thread.
#pragma once
#include <string>

namespace ts::browser {

struct AiWindowSpec {
    std::string label;  // "aiweb-claude"
    std::string title;
    std::string url;
    int width = 480;  // content size at creation, logical pixels
    int height = 760;
    int minWidth = 360;
    int minHeight = 480;
};

class AiWindows {
public:
    virtual ~AiWindows() = default;
    // When a window with `label` exists: restores, shows and focuses it
    // (ignoring failures) and answers true. Otherwise answers false.
    virtual bool present(const std::string& label) = 0;
    // Builds and shows the window. Throws CommandError(reason) when refused.
    virtual void create(const AiWindowSpec& spec) = 0;
};

}  // namespace ts::browser

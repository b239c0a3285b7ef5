// A pane and window host that only record what they were asked to do.
#pragma once
#include <string>
#include <vector>

#include "browser/ai_windows.h"
#include "browser/browser_pane.h"
#include "core/command_error.h"

namespace ts::browser::test {

// Each operation appends one text record to calls, in the form the tests compare against. create
// asks StillWanted and records "create hidden" when it answers false; showAt records nothing in
// that case.
class FakePane : public BrowserPane {
public:
    bool created = false;
    bool mainWindow = true;
    std::string refuse;  // when set, every operation is refused with it
    std::vector<std::string> calls;
    // The address set by the last create or navigate, handed back by currentUrl.
    std::string url;

    // The pane exists only after a create that did not throw.
    bool exists() override { return created; }
    bool hasMainWindow() override { return mainWindow; }
    void create(const std::string& u, const PaneRect& r, const StillWanted& wanted) override {
        // record runs before created and url are set, so a refused create leaves the pane not
        // existing.
        record((wanted() ? "create " : "create hidden ") + u + " " + rect(r));
        created = true;
        url = u;
    }
    void setBounds(const PaneRect& r) override { record("bounds " + rect(r)); }
    void showAt(const PaneRect& r, const StillWanted& wanted) override {
        // An unwanted show leaves no record at all, not even the bounds.
        if (!wanted()) return;
        record("bounds " + rect(r));
        record("show");
    }
    void hide() override { record("hide"); }
    void navigate(const std::string& u) override {
        record("navigate " + u);
        url = u;
    }
    void runScript(const std::string& script) override { record("script " + script); }
    void reload() override { record("reload"); }
    void focusPage(bool first) override { record(first ? "focus first" : "focus last"); }
    void focusDocument() override { record("focus document"); }
    std::string currentUrl() override {
        record("url");
        return url;
    }

private:
    void record(const std::string& call) {
        // Throwing before push_back means a refused operation leaves calls unchanged.
        if (!refuse.empty()) throw CommandError(refuse);
        calls.push_back(call);
    }
    // Prints a number through to_string, then strips trailing zeros and a bare point: 10.5 gives
    // "10.500000" and then "10.5", and 300 gives "300.000000", then "300.", then "300".
    static std::string rect(const PaneRect& r) {
        auto n = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
    }
};

class FakeAiWindows : public AiWindows {
public:
    std::vector<AiWindowSpec> created;
    std::vector<std::string> presented;
    std::string refuse;

    // Records and returns true only for a label already created; for any other label it returns
    // false.
    bool present(const std::string& label) override {
        for (const auto& spec : created)
            if (spec.label == label) {
                presented.push_back(label);
                return true;
            }
        return false;
    }
    void create(const AiWindowSpec& spec) override {
        // Throws before storing, so a refused spec never appears in created.
        if (!refuse.empty()) throw CommandError(refuse);
        created.push_back(spec);
    }
};

}  // namespace ts::browser::test

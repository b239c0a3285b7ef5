/*
 * Keeps the shell's built-in operations in two name-keyed tables: immediate ones return a value
 * that run wraps in a success, deferred ones get the responder and answer when their work
 * completes. run looks the name up in both tables, finds the calling document's window by its
 * label, and turns any exception from an argument check or an operation into a failure outcome.
 * The helpers below each read one argument and throw CommandError in the command layer's wording
 * when its type is wrong.
 */
#include "shell/builtin_operations.h"

#include "core/command_error.h"
#include "shell/file_dialog.h"

namespace ts::shell {
namespace {

// The same message form as the command layer's argument check.
[[noreturn]] void invalid(const std::string& op, const std::string& key, const std::string& expected) {
    throw CommandError("invalid args `" + key + "` for command `" + op + "`: expected " + expected);
}

const Json& field(const Json& args, const std::string& key) {
    // Returned for a missing key or non-object args, so callers see null, which fails every type
    // check except a flag with a fallback.
    static const Json none;
    if (!args.is_object()) return none;
    auto it = args.find(key);
    return it == args.end() ? none : *it;
}

double number(const std::string& op, const Json& args, const std::string& key) {
    const Json& v = field(args, key);
    if (!v.is_number()) invalid(op, key, "a number");
    // Integers and floats both pass is_number, so {"value": 1} reads as 1.0.
    return v.get<double>();
}

bool flag(const std::string& op, const Json& args, const std::string& key, std::optional<bool> fallback = {}) {
    const Json& v = field(args, key);
    // Only an absent or null value takes the fallback; a value of another type, such as "true",
    // still throws.
    if (v.is_null() && fallback) return *fallback;
    if (!v.is_boolean()) invalid(op, key, "a boolean");
    return v.get<bool>();
}

std::string text(const std::string& op, const Json& args, const std::string& key) {
    const Json& v = field(args, key);
    if (!v.is_string()) invalid(op, key, "a string");
    return v.get<std::string>();
}

}  // namespace

BuiltinOperations::BuiltinOperations(WindowSet& windows, EventSink& events, Autostart& autostart,
                                     QuitSequence& quit)
    : windows_(windows) {
    // Each immediate result becomes the value of a success; operations that only act answer null.
    immediate_ = {
        {"window:start_dragging", [](AppWindow& w, DocumentView&, const Json&) { w.startDragging(); return Json(); }},
        {"window:toggle_maximize", [](AppWindow& w, DocumentView&, const Json&) { w.toggleMaximize(); return Json(); }},
        {"window:outer_size",
         [](AppWindow& w, DocumentView&, const Json&) {
             const auto [width, height] = w.outerSize();
             return Json{{"width", width}, {"height", height}};
         }},
        {"window:scale_factor", [](AppWindow& w, DocumentView&, const Json&) { return Json(w.scaleFactor()); }},
        {"window:set_always_on_top",
         [](AppWindow& w, DocumentView&, const Json& args) {
             w.setAlwaysOnTop(flag("window:set_always_on_top", args, "value"));
             return Json();
         }},
        {"window:set_opacity",
         [](AppWindow& w, DocumentView&, const Json& args) {
             const double value = number("window:set_opacity", args, "value");
             // The bounds are inclusive: 0 and 1 pass, while -0.1 or 1.5 throw before the window
             // is touched.
             if (value < 0 || value > 1) invalid("window:set_opacity", "value", "a number from 0 to 1");
             w.setOpacity(value);
             return Json();
         }},
        {"window:announce",
         [](AppWindow& w, DocumentView&, const Json& args) {
             w.announce(text("window:announce", args, "text"));
             return Json();
         }},
        {"event:listen",
         [](AppWindow&, DocumentView& view, const Json& args) {
             view.listen(text("event:listen", args, "event"));
             return Json();
         }},
        {"event:unlisten",
         [](AppWindow&, DocumentView& view, const Json& args) {
             view.unlisten(text("event:unlisten", args, "event"));
             return Json();
         }},
        {"event:emit",
         [&events](AppWindow&, DocumentView&, const Json& args) {
             // A missing payload is passed on as null.
             events.emit(text("event:emit", args, "event"), field(args, "payload"));
             return Json();
         }},
        {"autostart:is_enabled", [&autostart](AppWindow&, DocumentView&, const Json&) { return Json(autostart.isEnabled()); }},
        {"autostart:enable", [&autostart](AppWindow&, DocumentView&, const Json&) { autostart.enable(); return Json(); }},
        {"autostart:disable", [&autostart](AppWindow&, DocumentView&, const Json&) { autostart.disable(); return Json(); }},
        {"app:quit_ready", [&quit](AppWindow&, DocumentView& view, const Json&) { quit.ready(view); return Json(); }},
    };
    // Deferred operations answer through the responder later; a throw before that, such as a
    // failed argument check, still becomes a failure in run.
    deferred_ = {
        {"window:set_size",
         [](AppWindow& w, const Json& args, const Responder& respond) {
             const std::string op = "window:set_size";
             const double width = number(op, args, "width");
             const double height = number(op, args, "height");
             // "physical" may be left out and then means false.
             const bool physical = flag(op, args, "physical", false);
             // Both sides are checked together, and 800 × 0 is refused with the same message keyed
             // to "width".
             if (width < 1 || height < 1) invalid(op, "width", "a size of at least 1 × 1");
             // The responder is copied into the completion callback, so the null success is sent
             // only once the window reports the size applied.
             w.setSize(width, height, physical, [respond] { respond(Outcome::success(nullptr)); });
         }},
        {"dialog:open",
         [](AppWindow& w, const Json& args, const Responder& respond) {
             openFileDialog(w.gtkWindow(), args, [respond](Json chosen) { respond(Outcome::success(std::move(chosen))); });
         }},
    };
}

void BuiltinOperations::addQuery(const std::string& op, std::function<Json()> answer) {
    // Replaces any immediate operation of the same name; the call's arguments are ignored.
    immediate_[op] = [answer = std::move(answer)](AppWindow&, DocumentView&, const Json&) { return answer(); };
}

bool BuiltinOperations::run(DocumentView& from, const std::string& op, const Json& args, const Responder& respond) {
    // A name found in both tables runs the immediate one.
    const auto immediate = immediate_.find(op);
    const auto deferred = deferred_.find(op);
    if (immediate == immediate_.end() && deferred == deferred_.end()) return false;
    AppWindow* window = windows_.find(from.label());
    // A document whose label has no window in the set gets a null success, not an error, and the
    // operation does not run.
    if (!window) {
        respond(Outcome::success(nullptr));
        return true;
    }
    try {
        if (immediate != immediate_.end())
            respond(Outcome::success(immediate->second(*window, from, args)));
        else
            deferred->second(*window, args, respond);
    } catch (const std::exception& e) {
        respond(Outcome::failure(e.what()));
    }
    return true;
}

}  // namespace ts::shell

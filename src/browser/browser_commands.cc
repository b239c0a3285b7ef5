/*
 * Registers the browser pane commands and open_ai_web. browser_show and open_ai_web run in the
 * background; the other commands run on the UI thread and check that the pane exists. A shared
 * hide counter orders shows against hides. browser_hide raises the counter as it arrives.
 * browser_show's entry passes a function that reads the counter, and showPane compares the arrival
 * value from args with the counter's value when the show lands. Typed addresses go through
 * normalizeBrowserUrl before they reach the pane, so invalid text is rejected with
 * browser_address's message.
 */
#include "browser/browser_commands.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "browser/browser_address.h"
#include "browser/web_addresses.h"
#include "core/command_error.h"

namespace ts::browser {
namespace {

const char* const kNoPane = "ブラウザが開いていません";

// bounds.at throws when x, y, width or height is missing. A width of 0 becomes 1.
PaneRect rectOf(const Json& bounds) {
    // Width and height below 1 would make an invisible or invalid widget.
    return {bounds.at("x").get<double>(), bounds.at("y").get<double>(),
            std::max(1.0, bounds.at("width").get<double>()), std::max(1.0, bounds.at("height").get<double>())};
}

std::string normalized(const std::string& text) {
    auto result = normalizeBrowserUrl(text);
    if (auto* error = std::get_if<AddressError>(&result)) throw CommandError(error->message);
    // Returns the parsed URL's href, not the raw text, so the pane always receives the normalized
    // form.
    return std::get<WebUrl>(result).href();
}

struct Site {
    const char* title;
    const char* (*page)();
};

// Only "claude" and "chatgpt" are known. The returned Sites are static, so the pointers stay
// valid.
const Site* findSite(const std::string& site) {
    static const Site claude{"Claude - Tessarindo", &claudeStartPage};
    static const Site chatgpt{"ChatGPT - Tessarindo", &chatGptStartPage};
    if (site == "claude") return &claude;
    if (site == "chatgpt") return &chatgpt;
    return nullptr;
}

// The order of the document's wishes. A show runs in the background and
// lands on the UI thread later, while a hide runs at once: every hide counts
// itself as it arrives, every show is stamped with the count as it arrives,
// and a show whose stamp is stale when it lands was overtaken by a hide.
using HideCount = std::shared_ptr<std::atomic<std::uint64_t>>;

Json showPane(BrowserPane* pane, const HideCount& hides, const Args& args) {
    const PaneRect rect = rectOf(args.value("bounds"));
    const std::uint64_t stamp = args.arrival();
    // Captures the counter by shared pointer, so the check still works when the pane calls it
    // after this command has returned.
    const StillWanted wanted = [hides, stamp] { return hides->load() == stamp; };
    // An existing pane is moved and shown, subject to wanted. It navigates only when a url was
    // given; with no url it keeps its current page.
    if (pane && pane->exists()) {
        pane->showAt(rect, wanted);
        // The page is still the document's wish, shown or not.
        if (args.has("url")) pane->navigate(normalized(args.str("url")));
        return nullptr;
    }
    // A new pane opens the Claude start page when no url is given. The url is normalized before
    // the main-window check, so a bad address is reported first.
    const std::string url = normalized(args.has("url") ? args.str("url") : std::string(claudeStartPage()));
    if (!pane || !pane->hasMainWindow()) throw CommandError("メインウィンドウがありません");
    try {
        pane->create(url, rect, wanted);
    } catch (const CommandError& e) {
        throw CommandError(std::string("ブラウザを開けませんでした: ") + e.what());
    }
    return nullptr;
}

Json openAiWeb(AiWindows* windows, const Args& args) {
    const std::string& site = args.str("site");
    const Site* known = findSite(site);
    if (!known) throw CommandError("未対応のサイトです");
    const std::string label = "aiweb-" + site;
    // An existing window for the site is brought forward instead of opening a second one.
    if (windows && windows->present(label)) return nullptr;
    const UrlParse page = parseWebUrl(known->page());
    if (auto* error = std::get_if<UrlError>(&page)) throw CommandError(error->reason);
    AiWindowSpec spec;
    spec.label = label;
    spec.title = known->title;
    // A start page that parses to another scheme is used as its raw text; only a UrlError stops
    // here.
    spec.url = std::holds_alternative<WebUrl>(page) ? std::get<WebUrl>(page).href() : known->page();
    try {
        // A missing window service is wrapped in the same message as a refused creation.
        if (!windows) throw CommandError("no display in this process");
        windows->create(spec);
    } catch (const CommandError& e) {
        throw CommandError(std::string("ウィンドウを開けませんでした: ") + e.what());
    }
    return nullptr;
}

}  // namespace

void registerBrowserCommands(CommandRegistry& registry, BrowserPane* pane, AiWindows* windows) {
    // Each UI command captures this check; a null pane counts as not existing.
    const auto exists = [pane] { return pane && pane->exists(); };
    // One counter, starting at 0, shared by browser_show, its arrival function and browser_hide.
    const HideCount hides = std::make_shared<std::atomic<std::uint64_t>>(0);

    registry.add({"browser_show",
                  {{"bounds", ArgType::Bounds}, {"url", ArgType::String, true}},
                  Runs::Background,
                  [pane, hides](const Args& args) { return showPane(pane, hides, args); },
                  [hides] { return hides->load(); }});

    registry.add({"browser_bounds", {{"bounds", ArgType::Bounds}}, Runs::UI, [pane, exists](const Args& args) -> Json {
                      // Without a pane, bounds are ignored without error, whereas navigate,
                      // action, current_url and focus throw.
                      if (exists()) pane->setBounds(rectOf(args.value("bounds")));
                      return nullptr;
                  }});

    registry.add({"browser_hide", {}, Runs::UI, [pane, exists, hides](const Args&) -> Json {
                      ++*hides;  // also before the pane exists: its creation may be on the way
                      if (exists()) pane->hide();
                      return nullptr;
                  }});

    registry.add({"browser_navigate", {{"url", ArgType::String}}, Runs::UI, [pane, exists](const Args& args) -> Json {
                      // Normalizing comes before the existence check, so an invalid address is
                      // reported even with no pane. The normalized URL is returned.
                      const std::string url = normalized(args.str("url"));
                      if (!exists()) throw CommandError(kNoPane);
                      pane->navigate(url);
                      return url;
                  }});

    registry.add({"browser_action", {{"action", ArgType::String}}, Runs::UI, [pane, exists](const Args& args) -> Json {
                      if (!exists()) throw CommandError(kNoPane);
                      const std::string& action = args.str("action");
                      if (action == "back")
                          pane->runScript("history.back()");
                      else if (action == "forward")
                          pane->runScript("history.forward()");
                      else if (action == "reload")
                          pane->reload();
                      else
                          throw CommandError("未対応の操作です");
                      return nullptr;
                  }});

    registry.add({"browser_current_url", {}, Runs::UI, [pane, exists](const Args&) -> Json {
                      if (!exists()) throw CommandError(kNoPane);
                      return pane->currentUrl();
                  }});

    registry.add({"browser_focus", {{"to", ArgType::String}}, Runs::UI, [pane, exists](const Args& args) -> Json {
                      if (!exists()) throw CommandError(kNoPane);
                      const std::string& to = args.str("to");
                      // "first" and "last" move focus into the page, passing true for "first".
                      // "document" gives focus back to the document.
                      if (to == "first" || to == "last")
                          pane->focusPage(to == "first");
                      else if (to == "document")
                          pane->focusDocument();
                      else
                          throw CommandError("未対応の操作です");
                      return nullptr;
                  }});

    registry.add({"open_ai_web", {{"site", ArgType::String}}, Runs::Background,
                  [windows](const Args& args) { return openAiWeb(windows, args); }});
}

}  // namespace ts::browser

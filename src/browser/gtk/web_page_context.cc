/*
 * Keeps one web context, created on first use, in a file-level pointer. webPageContext creates it
 * on the first call and then runs, once each, the hooks that whenWebPageContextMade queued before
 * it existed; hooks given later run at once. Site data and cache live under a fixed folder
 * appended to the user's data and cache directories.
 */
#include "browser/gtk/web_page_context.h"

#include <string>
#include <utility>
#include <vector>

#include "browser/gtk/quiet_container.h"

namespace ts::browser {
namespace {

constexpr const char* kFolder = "/app.tessarindo.desktop/web-pages";

// Null until the first webPageContext call, and never reset after that.
WebKitWebContext* made = nullptr;

std::vector<std::function<void(WebKitWebContext*)>>& waiting() {
    static std::vector<std::function<void(WebKitWebContext*)>> hooks;
    return hooks;
}

WebKitWebContext* createContext() {
    const std::string data = std::string(g_get_user_data_dir()) + kFolder;
    const std::string cache = std::string(g_get_user_cache_dir()) + kFolder;
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 (data + "/cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    return context;
}

}  // namespace

WebKitWebContext* webPageContext() {
    if (!made) {
        made = createContext();
        // std::exchange empties the queue before the hooks run, so each queued hook runs once. A
        // hook that calls whenWebPageContextMade already sees made set, so its own hook runs at
        // once.
        for (auto& hook : std::exchange(waiting(), {})) hook(made);
    }
    return made;
}

void whenWebPageContextMade(std::function<void(WebKitWebContext*)> hook) {
    if (made)
        hook(made);
    else
        waiting().push_back(std::move(hook));
}

WebKitWebView* newWebPageView() {
    // A plain view in the web-page context: no user content manager scripts,
    // no message handlers, not related to any document view.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webPageContext(), nullptr));
    quietContainer(view);
    return view;
}

}  // namespace ts::browser

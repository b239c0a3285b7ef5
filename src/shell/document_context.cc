/*
 * Builds the documents' web context with its data and cache under the user cache directory,
 * installs the asset scheme on it, and grants notifications to the document's origin when WebKit
 * asks for the initial permissions.
 */
#include "shell/document_context.h"

#include <string>

#include "shell/app_identity.h"
#include "shell/asset_scheme.h"
#include "shell/document_origin.h"

namespace ts::shell {
namespace {

void grantNotifications(WebKitWebContext* context, gpointer) {
    // The origin comes from the start URL, so it matches the asset scheme or the development
    // server, whichever the build uses.
    WebKitSecurityOrigin* own = webkit_security_origin_new_for_uri(documentOrigin().startUrl.c_str());
    GList* allowed = g_list_append(nullptr, own);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    // g_list_free releases only the list cells; the origin is released by its own unref.
    g_list_free(allowed);
    webkit_security_origin_unref(own);
}

}  // namespace

WebKitWebContext* createDocumentContext(const AssetCatalog& catalog) {
    // Not an ephemeral session: WebKit refuses notifications there. The
    // document keeps nothing of its own in it, so it lives in the cache.
    const std::string dir = std::string(g_get_user_cache_dir()) + "/" + kAppId + "/webkit";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dir.c_str(),
                                                                     "base-cache-directory", dir.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    // Only this function's reference is dropped once the context holds the manager.
    g_object_unref(data);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    registerAssetScheme(context, catalog);
    g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(grantNotifications), nullptr);
    return context;
}

}  // namespace ts::shell

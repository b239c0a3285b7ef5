/*
 * Answers each request on the asset scheme from the catalog: serve turns the URI into an asset
 * path, reads that body from the catalog and hands it to answer, which wraps it in a memory stream
 * and finishes the request with status, media type and the fixed security headers. An unparsable
 * URI, another host and a path the catalog lacks all get the same plain-text 404.
 * registerAssetScheme passes the catalog to WebKit as the callback's data, so it is read on every
 * request.
 */
#include "shell/asset_scheme.h"

#include <libsoup/soup.h>

#include "shell/document_origin.h"
#include "shell/media_type.h"

namespace ts::shell {
namespace {

// The asset path a request names: "/index.html" for "tessarindo://app/",
// nothing when the host is not "app".
std::optional<std::string> assetPath(const char* uri) {
    // The path stays percent-encoded here and is unescaped below, so "/a%20b.css" is looked up as
    // "/a b.css"; an escape that fails to unescape leaves no path, hence a 404.
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED_PATH, nullptr);
    if (!parsed) return std::nullopt;
    std::optional<std::string> path;
    const char* host = g_uri_get_host(parsed);
    if (host && std::string_view(host) == "app") {
        char* decoded = g_uri_unescape_string(g_uri_get_path(parsed), nullptr);
        if (decoded) {
            path = decoded;
            if (path->empty() || *path == "/") path = "/index.html";
            g_free(decoded);
        }
    }
    g_uri_unref(parsed);
    return path;
}

void answer(WebKitURISchemeRequest* request, int status, const char* reason, std::string body,
            const std::string& mediaType) {
    // The body is moved to the heap and deleted by the GBytes free function, so it stays valid for
    // the stream after answer returns.
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_response_set_content_type(response, mediaType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mediaType.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Only this function's references are dropped; the body string is deleted when the last holder
    // of the bytes lets go.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& catalog = *static_cast<const AssetCatalog*>(data);
    const auto path = assetPath(webkit_uri_scheme_request_get_uri(request));
    std::optional<std::string> body;
    if (path) body = catalog.read(*path);
    // Covers both a request that assetPath rejects and a path the catalog does not hold.
    if (!body) {
        answer(request, 404, "Not Found", "Not Found", "text/plain; charset=utf-8");
        return;
    }
    // The media type is chosen from the path, e.g. from the extension of "/assets/app.js".
    answer(request, 200, "OK", std::move(*body), mediaTypeFor(*path));
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const AssetCatalog& catalog) {
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
    // The const_cast exists only because GLib user data is a non-const pointer; serve casts back
    // to const and only reads.
    webkit_web_context_register_uri_scheme(context, kAssetScheme, &serve, const_cast<AssetCatalog*>(&catalog),
                                           nullptr);
}

}  // namespace ts::shell

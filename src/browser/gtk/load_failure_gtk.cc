/*
 * Maps an engine load error to a LoadFailure by its domain first and then its code. Errors that
 * are no failure of the page give nothing, and any error not matched here falls through to Other.
 */
#include "browser/gtk/load_failure_gtk.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace ts::browser {
namespace {

bool networkAvailable() {
    return g_network_monitor_get_network_available(g_network_monitor_get_default());
}

}  // namespace

std::optional<LoadFailure> loadFailureOf(const GError* error) {
    if (!error) return std::nullopt;
    if (error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR) return std::nullopt;
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return std::nullopt;
    // A temporary resolver failure counts as NoNetwork only while the network monitor reports no
    // network. With a network, or for any other resolver code, the host is taken as NotFound.
    if (error->domain == G_RESOLVER_ERROR) {
        // A name server out of reach reads as a temporary failure.
        const bool unreachable = error->code == G_RESOLVER_ERROR_TEMPORARY_FAILURE && !networkAvailable();
        return unreachable ? LoadFailure::NoNetwork : LoadFailure::NotFound;
    }
    if (error->domain == G_TLS_ERROR) return LoadFailure::Untrusted;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED: return LoadFailure::Refused;
        case G_IO_ERROR_TIMED_OUT: return LoadFailure::TimedOut;
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_HOST_UNREACHABLE: return LoadFailure::NoNetwork;
        default: break;
        }
    }
    return LoadFailure::Other;
}

}  // namespace ts::browser

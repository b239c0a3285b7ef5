// The causes the pane names, for the errors the engine reports (as it
// reports them: a refused port, an address under .invalid, a certificate
// nobody trusts, no route to the network).
#include "browser/gtk/load_failure_gtk.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace ts::browser {
namespace {

TEST(LoadFailureOf, EngineErrors) {
    struct Case {
        GQuark domain;
        int code;
        std::optional<LoadFailure> failure;
    };
    const Case cases[] = {
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::Refused},
        {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::NotFound},
        {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::Untrusted},
        {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::NoNetwork},
        {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, LoadFailure::NoNetwork},
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::TimedOut},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, LoadFailure::Other},
        // No failure of the page: stopped, turned into a download, filtered.
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, std::nullopt},
        {G_IO_ERROR, G_IO_ERROR_CANCELLED, std::nullopt},
        {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, std::nullopt},
        {WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER, std::nullopt},
    };
    for (const Case& c : cases) {
        GError* error = g_error_new_literal(c.domain, c.code, "x");
        EXPECT_EQ(loadFailureOf(error), c.failure) << g_quark_to_string(c.domain) << " " << c.code;
        g_error_free(error);
    }
    EXPECT_EQ(loadFailureOf(nullptr), std::nullopt);
}

}  // namespace
}  // namespace ts::browser

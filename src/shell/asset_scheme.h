// Serves the compiled-in document at tessarindo://app/… on a web context.
// The scheme is registered secure (the document is a secure context, so it
// may write the clipboard and show notifications) and CORS-enabled (module
// scripts and fonts load through CORS). Every answer carries the
// content-security policy; a path that is not among the assets gets 404.
//
// Threading: UI thread only.
#pragma once
#include <webkit2/webkit2.h>

#include "shell/asset_catalog.h"

namespace ts::shell {

// The policy that keeps the document to its own origin: no network access,
// images also from blob: and data:, inline styles allowed.
inline constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' blob: data:; style-src 'self' 'unsafe-inline'; "
    "object-src 'none'; base-uri 'self'; form-action 'none'";

// `catalog` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetCatalog& catalog);

}  // namespace ts::shell

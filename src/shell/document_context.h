// The web context the program's documents run in: the compiled-in assets on
// their own scheme, a small memory cache (one document, no browsing), and
// desktop notifications granted to the document's origin from the start.
#pragma once
#include <webkit2/webkit2.h>

#include "shell/asset_catalog.h"

namespace ts::shell {

// `catalog` must outlive the context. UI thread only.
WebKitWebContext* createDocumentContext(const AssetCatalog& catalog);

}  // namespace ts::shell

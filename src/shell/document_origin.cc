/*
 * Tells the document's pages apart by a prefix match plus a boundary check, and fixes the origin
 * at compile time.
 */
#include "shell/document_origin.h"

namespace ts::shell {

bool DocumentOrigin::owns(std::string_view uri) const {
    // A URI shorter than the origin also fails here, since substr clips to its length.
    if (uri.substr(0, origin.size()) != origin) return false;
    // "tessarindo://app.example" and "tessarindo://app:81" are other origins.
    if (uri.size() == origin.size()) return true;
    const char next = uri[origin.size()];
    return next == '/' || next == '?' || next == '#';
}

const DocumentOrigin& documentOrigin() {
#ifdef TESSARINDO_DEV_SERVER
    static const DocumentOrigin origin{"http://localhost:1420", "http://localhost:1420/"};
#else
    static const DocumentOrigin origin{std::string(kAssetScheme) + "://app",
                                       std::string(kAssetScheme) + "://app/index.html"};
#endif
    // Function-local static, built once on the first call.
    return origin;
}

}  // namespace ts::shell

// Where the program's own document is loaded from, and how its pages are told
// apart from any other page. Compiled in: the asset scheme, or a development
// server on port 1420 in builds made with TESSARINDO_DEV_SERVER.
#pragma once
#include <string>
#include <string_view>

namespace ts::shell {

inline constexpr const char* kAssetScheme = "tessarindo";

struct DocumentOrigin {
    std::string origin;    // "tessarindo://app", as location.origin reads it
    std::string startUrl;  // "tessarindo://app/index.html"

    // True when `uri` is a page of this origin (exact scheme, host and port).
    bool owns(std::string_view uri) const;
};

const DocumentOrigin& documentOrigin();

}  // namespace ts::shell

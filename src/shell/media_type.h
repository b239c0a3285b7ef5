// The media type the document's files are served with, from their name.
#pragma once
#include <string>
#include <string_view>

namespace ts::shell {

// "text/html; charset=utf-8" for "/index.html", "font/woff2" for a font
// subset; "application/octet-stream" for anything unknown.
std::string mediaTypeFor(std::string_view path);

}  // namespace ts::shell

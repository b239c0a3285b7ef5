/*
 * Maps a path's last extension, lowered to ASCII lower case, to a media type from a fixed table.
 * Anything unmatched falls back to application/octet-stream.
 */
#include "shell/media_type.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ts::shell {

std::string mediaTypeFor(std::string_view path) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
    };
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "/v1.2/readme" has no extension and gets
    // octet-stream.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "application/octet-stream";
    // The extension keeps its dot and is lowered, so "/Logo.PNG" gives ".png" and then image/png.
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [suffix, type] : kTypes)
        if (ext == suffix) return std::string(type);
    return "application/octet-stream";
}

}  // namespace ts::shell

/*
 * Classifies photo file names. Extensions are compared only after ASCII lowering. A valid name is
 * one path component with a photo extension. Two helpers split either a bare name or the last
 * component of a path at its final dot.
 */
#include "storage/photo_names.h"

namespace ts {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isPhotoExtension(std::string_view lowerExt) {
    return lowerExt == "png" || lowerExt == "jpg" || lowerExt == "jpeg" || lowerExt == "webp";
}

std::string mediaTypeFor(std::string_view lowerExt) {
    if (lowerExt == "png") return "image/png";
    if (lowerExt == "webp") return "image/webp";
    return "image/jpeg";
}

bool isValidPhotoName(std::string_view name) {
    // The two-byte view is needed so the search also covers NUL; a plain literal would end at the
    // NUL.
    if (name.empty() || name.size() > 255 || name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return false;
    const auto ext = nameExtension(name);
    return ext && isPhotoExtension(lowerAscii(*ext));
}

std::optional<std::string_view> nameExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return name.substr(dot + 1);
}

std::optional<std::string_view> pathExtension(std::string_view path) {
#ifdef _WIN32
    constexpr std::string_view kSeparators = "/\\";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    while (path.size() > 1 && kSeparators.find(path.back()) != std::string_view::npos) path.remove_suffix(1);
    const std::size_t slash = path.find_last_of(kSeparators);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "..") return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

}  // namespace ts

// Names and kinds of photo files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts {

// Photos may be at most this large (12 MiB, inclusive).
inline constexpr std::size_t kMaxPhotoBytes = 12582912;

// ASCII capitals turned into small letters; everything else kept.
std::string lowerAscii(std::string_view text);

// png, jpg, jpeg and webp in small letters.
bool isPhotoExtension(std::string_view lowerExt);

// "image/png", "image/jpeg" or "image/webp" for a photo extension in small letters.
std::string mediaTypeFor(std::string_view lowerExt);

// A name the document may send: 1 to 128 bytes of ASCII letters, digits,
// "_", "-" and ".", not starting with "." and without "..". Such a name can
// only ever name a file directly inside a page's folder.
bool isValidPhotoName(std::string_view name);

// The text after the last "." of a file name that has one (any case).
std::optional<std::string_view> nameExtension(std::string_view name);

// The extension of the last component of a path: none when that name has no
// "." or its only "." is its first character.
std::optional<std::string_view> pathExtension(std::string_view path);

}  // namespace ts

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

// A name the document may send: one file name of 1 to 255 bytes with a photo
// extension (any case), without "/" or NUL, so it can only ever name an
// entry directly inside a page's folder. Names copied in by hand or by sync
// tools ("1700000000000 (1).jpg", Japanese names) pass.
bool isValidPhotoName(std::string_view name);

// The text after the last "." of a file name that has one (any case).
std::optional<std::string_view> nameExtension(std::string_view name);

// The extension of the last component of a path: none when that name has no
// "." or its only "." is its first character.
std::optional<std::string_view> pathExtension(std::string_view path);

}  // namespace ts

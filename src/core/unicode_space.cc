#include "core/unicode_space.h"

#include "core/utf8.h"

namespace ts {

bool isWhiteSpace(char32_t c) {
    switch (c) {
    case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A);
    }
}

namespace {

// The bytes from the first non-space character to the end of the last one
// (or only up to the first space after the first, when `oneWord`).
std::string_view nonSpaceSpan(std::string_view text, bool oneWord) {
    std::size_t first = 0, last = 0;
    bool started = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (!isWhiteSpace(nextCodePoint(text, pos))) {
            if (!started) first = start;
            started = true;
            last = pos;
        } else if (started && oneWord) {
            break;
        }
    }
    return started ? text.substr(first, last - first) : std::string_view();
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) { return nonSpaceSpan(text, false); }

std::string_view firstWord(std::string_view text) { return nonSpaceSpan(text, true); }

bool isAllWhiteSpace(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!isWhiteSpace(nextCodePoint(text, pos))) return false;
    return true;
}

}  // namespace ts

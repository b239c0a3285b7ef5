#include "ai/unicode_space.h"

#include "ai/utf8.h"

namespace ts::ai {

bool isUnicodeSpace(char32_t c) {
    switch (c) {
    case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A);
    }
}

namespace {

// Byte range [first, last) of the non-space characters, from the first to
// the last (or only up to the first space after the first, when `oneWord`).
std::string_view nonSpaceSpan(std::string_view text, bool oneWord) {
    std::size_t first = text.size(), last = text.size();
    bool started = false;
    for (std::size_t i = 0; i < text.size();) {
        auto [c, length] = charAt(text, i);
        if (!isUnicodeSpace(c)) {
            if (!started) first = i;
            started = true;
            last = i + length;
        } else if (started && oneWord) {
            break;
        }
        i += length;
    }
    return started ? text.substr(first, last - first) : std::string_view();
}

}  // namespace

std::string_view trimUnicodeSpace(std::string_view text) { return nonSpaceSpan(text, false); }

std::string_view firstWord(std::string_view text) { return nonSpaceSpan(text, true); }

}  // namespace ts::ai

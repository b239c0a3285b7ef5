/*
 * Trims Unicode White_Space from both ends of UTF-8 text by decoding one character at a time at
 * the front, then at the back. Bytes that do not form a well-formed one- to three-byte sequence
 * count as non-blank, so trimming stops at them.
 */
#include "control/white_space.h"

#include <cstdint>

namespace ts {
namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Length of the White_Space character starting at text[i], or 0. Every
// White_Space character is at most three bytes long.
std::size_t blankAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t b = byte(i);
    if (b < 0x80) return isWhiteSpace(b) ? 1 : 0;
    // Two-byte form. For U+00A0 the bytes C2 A0 give (0x02 << 6) | 0x20 = 0xA0, length 2.
    if ((b & 0xE0) == 0xC0 && i + 1 < text.size() && (byte(i + 1) & 0xC0) == 0x80)
        return isWhiteSpace(((b & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu)) ? 2 : 0;
    if ((b & 0xF0) == 0xE0 && i + 2 < text.size() && (byte(i + 1) & 0xC0) == 0x80 &&
        (byte(i + 2) & 0xC0) == 0x80) {
        char32_t c = ((b & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        return isWhiteSpace(c) ? 3 : 0;
    }
    return 0;
}

// Length of the White_Space character ending just before text[end], or 0.
std::size_t blankBefore(std::string_view text, std::size_t end) {
    // Tries lengths 1 to 3 backwards. A candidate counts only when a whole blank character starts
    // there and ends exactly at end, so a lone continuation byte never matches.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len)
        if (blankAt(text, end - len) == len) return len;
    return 0;
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t n = blankAt(text, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = text.size();
    // end never passes begin, so an all-blank text yields an empty view.
    while (end > begin) {
        std::size_t n = blankBefore(text, end);
        if (n == 0) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

}  // namespace ts

/*
 * Checks and repairs UTF-8 with one shared sequence-length test, decodes code points and tests
 * Unicode white space. isValidUtf8 and lossyUtf8 both step by sequenceLength. nextCodePoint checks
 * nothing, so isAllWhiteSpace and any other caller must pass text already known valid.
 */
#include "storage/utf8_text.h"

namespace ts {
namespace {

// Length of the well-formed sequence at `pos`, or 0 when it is ill-formed.
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t len;
    // Narrowing the second byte's range rejects forms such as E0 80 80, an overlong NUL.
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;       // overlong
        else if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;       // overlong
        else if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else
        return 0;
    // A sequence cut short by the end of the input is ill-formed and is never read past.
    if (pos + len > s.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    return len;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = sequenceLength(bytes, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string lossyUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = sequenceLength(bytes, pos);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so each bad byte gets its own U+FFFD and a valid sequence
            // after it survives: C3 41 gives U+FFFD then "A".
            ++pos;
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    const char32_t b0 = byte(pos);
    if (b0 < 0x80) {
        pos += 1;
        return b0;
    }
    const std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    // 0x7F >> len keeps the lead byte's payload bits, 5, 4 or 3 of them; C3 A9 gives 0x03 << 6 |
    // 0x29 = 0xE9.
    char32_t c = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) c = c << 6 | (byte(pos + i) & 0x3F);
    pos += len;
    return c;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isAllWhiteSpace(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!isWhiteSpace(nextCodePoint(text, pos))) return false;
    return true;
}

}  // namespace ts

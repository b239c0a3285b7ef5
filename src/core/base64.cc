/*
 * Encodes and decodes standard padded base64. Encoding packs each 3 bytes into a 24-bit number and
 * splits it into four 6-bit alphabet indices. Decoding reverses this through a 256-entry table
 * built at compile time, where -1 marks characters outside the alphabet.
 */
#include "core/base64.h"

#include <array>
#include <cstdint>

namespace ts {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = decodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Every started group of 3 bytes yields 4 characters, so 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                                std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte gives two digits and "==", and two leftover bytes give three digits and
    // "=". For example, "M" (0x4D) puts 0x4D0000 into n and encodes as "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The size here is a non-zero multiple of four, so text[size - 2] exists. Only the final group
    // may carry padding, and the padding count decides how many digits that group has.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::int8_t v = 0;
            if (j < digits) {
                v = kDecode[static_cast<unsigned char>(text[i + j])];
                if (v < 0) return std::nullopt;  // "=" before the end lands here too
            }
            // Padded positions shift in zero bits, so n always holds 24 bits with the bytes at the
            // same offsets as in a full group.
            n = n << 6 | std::uint32_t(v);
        }
        out += char(n >> 16);
        // Two digits carry one byte and three digits carry two, so "TQ==" yields the single byte
        // 0x4D.
        if (digits > 2) out += char((n >> 8) & 0xFF);
        if (digits > 3) out += char(n & 0xFF);
        // The bits after the last whole byte must be zero, or two texts would
        // decode to the same bytes.
        if ((digits == 2 && (n & 0xFFFF) != 0) || (digits == 3 && (n & 0xFF) != 0)) return std::nullopt;
    }
    return out;
}

}  // namespace ts

/*
 * Decides per byte whether each part of an address escapes it, and appendEncoded applies that test
 * one byte at a time. The query, special-query, path and userinfo sets nest, each escaping
 * everything the one before it does plus a few more bytes. The fragment set stands apart, adding
 * the backtick but not '#'.
 */
#include "browser/percent_encoding.h"

namespace ts::browser {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool inQuerySet(unsigned char b) {
    return b < 0x20 || b > 0x7E || b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
}

bool inPathSet(unsigned char b) {
    return inQuerySet(b) || b == '?' || b == '^' || b == '`' || b == '{' || b == '}';
}

}  // namespace

bool inEncodeSet(unsigned char b, EncodeSet set) {
    switch (set) {
    case EncodeSet::C0Control:
        return b < 0x20 || b > 0x7E;
    case EncodeSet::Fragment:
        return b < 0x20 || b > 0x7E || b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
    case EncodeSet::Query:
        return inQuerySet(b);
    case EncodeSet::SpecialQuery:
        return inQuerySet(b) || b == '\'';
    case EncodeSet::Path:
        return inPathSet(b);
    case EncodeSet::Userinfo:
        return inPathSet(b) || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' ||
               (b >= '[' && b <= '^') || b == '|';
    }
    // Reached only for a value outside the enum, which then escapes every byte.
    return true;
}

void appendEncoded(std::string& out, unsigned char byte, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (!inEncodeSet(byte, set)) {
        out += static_cast<char>(byte);
        return;
    }
    out += '%';
    // Byte 0xE3 gives '%', then 'E' from the high nibble and '3' from the low one.
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as it is, so "%4" and "%zz" pass through
        // unchanged. The bound i + 2 < size keeps both reads in range.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace ts::browser

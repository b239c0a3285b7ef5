/*
 * Encodes code points to UTF-8 and decodes bytes through Utf8Decoder's state machine. step takes
 * one byte at a time, tracking the continuation bytes still needed, the value built so far and the
 * allowed range of the next byte. feed and the one-shot helpers loop over step and write U+FFFD
 * where it reports a fault, while finish flushes a character left unfinished at the end of a
 * stream.
 */
#include "core/utf8.h"

namespace ts {

// The byte count follows from the value: U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) =
// 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline void Utf8Decoder::reset() {
    codePoint_ = 0;
    needed_ = seen_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
}

// Inline: the per-byte loops below are where decoding spends its time.
inline Utf8Decoder::Step Utf8Decoder::step(std::uint8_t b, char32_t& out) {
    if (needed_ == 0) {
        if (b < 0x80) {
            out = b;
            return Step::Char;
        }
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above only values
        // past U+10FFFF, so they fall to Invalid along with stray continuation bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            needed_ = 1;
            codePoint_ = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (b == 0xE0) lower_ = 0xA0;  // no overlong forms
            if (b == 0xED) upper_ = 0x9F;  // no surrogates
            needed_ = 2;
            codePoint_ = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (b == 0xF0) lower_ = 0x90;  // no overlong forms
            if (b == 0xF4) upper_ = 0x8F;  // nothing above U+10FFFF
            needed_ = 3;
            codePoint_ = b & 0x07;
        } else {
            return Step::Invalid;
        }
        return Step::Pending;
    }
    if (b < lower_ || b > upper_) {
        // The sequence so far is one ill-formed subpart; `b` starts afresh.
        reset();
        return Step::InvalidRetry;
    }
    // The narrowed range applies to the second byte alone; later continuation bytes take the full
    // 0x80..0xBF.
    lower_ = 0x80;
    upper_ = 0xBF;
    codePoint_ = (codePoint_ << 6) | (b & 0x3F);
    if (++seen_ < needed_) return Step::Pending;
    out = codePoint_;
    reset();
    return Step::Char;
}

std::string Utf8Decoder::feed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char32_t c;
        switch (step(static_cast<std::uint8_t>(bytes[i]), c)) {
        case Step::Pending: break;
        case Step::Char: appendUtf8(out, c); break;
        case Step::Invalid: appendUtf8(out, 0xFFFD); break;
        case Step::InvalidRetry:
            appendUtf8(out, 0xFFFD);
            // Stepping back makes the loop feed the rejected byte again to the reset machine: E2
            // 41 gives U+FFFD, then 'A'.
            --i;
            break;
        }
    }
    return out;
}

std::string Utf8Decoder::finish() {
    if (!midCharacter()) return {};
    reset();
    std::string out;
    appendUtf8(out, 0xFFFD);
    return out;
}

std::size_t validUtf8Prefix(std::string_view bytes) {
    Utf8Decoder decoder;
    std::size_t valid = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // ASCII outside a sequence is always a whole character, so it skips step.
        if (b < 0x80 && !decoder.midCharacter()) {  // the common case, without the machine
            valid = i + 1;
            continue;
        }
        char32_t c;
        switch (decoder.step(b, c)) {
        case Utf8Decoder::Step::Pending: break;
        case Utf8Decoder::Step::Char: valid = i + 1; break;
        // valid moves only on Char, so an unfinished sequence at the end is left out of the
        // prefix.
        default: return valid;
        }
    }
    return valid;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
    Utf8Decoder decoder;
    std::string text = decoder.feed(bytes);
    return text + decoder.finish();
}

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    if (static_cast<std::uint8_t>(text[pos]) < 0x80) return static_cast<char32_t>(text[pos++]);
    Utf8Decoder decoder;
    for (std::size_t i = pos; i < text.size(); ++i) {
        char32_t c;
        const Utf8Decoder::Step s = decoder.step(static_cast<std::uint8_t>(text[i]), c);
        if (s == Utf8Decoder::Step::Char) {
            pos = i + 1;
            return c;
        }
        // Both a fault and text ending before the character is complete read as U+FFFD that
        // consumes one byte only, so the next call resumes right after the lead byte.
        if (s != Utf8Decoder::Step::Pending) break;
    }
    ++pos;
    return 0xFFFD;
}

}  // namespace ts

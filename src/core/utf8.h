// UTF-8 text: decoding, checking and encoding. Well-formed means no overlong
// forms, no surrogates and nothing past U+10FFFF. All decoding goes through
// one state machine; ill-formed bytes become U+FFFD, one per maximal
// ill-formed subpart (the WHATWG rule), so text decoded in one piece and the
// same bytes decoded as they arrive in pieces come out the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

class Utf8Decoder {
public:
    // The text completed by `bytes`; an unfinished character is held back.
    std::string feed(std::string_view bytes);
    // Ends the stream: a held-back unfinished character becomes U+FFFD.
    std::string finish();

private:
    // The one-shot helpers run the same machine.
    friend std::size_t validUtf8Prefix(std::string_view bytes);
    friend char32_t nextCodePoint(std::string_view text, std::size_t& pos);

    // One step of the machine. Char: `out` is a whole character. Invalid:
    // the byte is ill-formed on its own. InvalidRetry: the held-back bytes
    // were ill-formed and the byte was not taken; step it again.
    enum class Step { Pending, Char, Invalid, InvalidRetry };
    Step step(std::uint8_t byte, char32_t& out);
    bool midCharacter() const { return needed_ != 0; }
    void reset();
    char32_t codePoint_ = 0;
    int needed_ = 0;
    int seen_ = 0;
    std::uint8_t lower_ = 0x80;  // the allowed range of the next byte
    std::uint8_t upper_ = 0xBF;
};

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);

// Length of the longest prefix of `bytes` that is complete, well-formed UTF-8.
std::size_t validUtf8Prefix(std::string_view bytes);
inline bool isValidUtf8(std::string_view bytes) { return validUtf8Prefix(bytes) == bytes.size(); }

// `bytes` decoded in one piece, ill-formed or unfinished sequences as U+FFFD.
std::string decodeUtf8Lossy(std::string_view bytes);

// The character at text[pos] (pos < text.size()); moves `pos` past it. An
// ill-formed byte reads as U+FFFD and moves `pos` by one.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace ts

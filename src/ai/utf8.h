// UTF-8 decoding for text that arrives in pieces. Invalid bytes become
// U+FFFD, one per maximal ill-formed subpart (the WHATWG rule), so the
// result is the same however the bytes were split.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ts::ai {

class Utf8Decoder {
public:
    // The text completed by `bytes`; an unfinished character is held back.
    std::string feed(std::string_view bytes);
    // Ends the stream: a held-back unfinished character becomes U+FFFD.
    std::string finish();

    // One step of the state machine; used by the helpers below.
    enum class Step { Pending, Char, Invalid, InvalidRetry };
    Step step(std::uint8_t byte, char32_t& out);
    bool midCharacter() const { return needed_ != 0; }

private:
    void reset();
    char32_t codePoint_ = 0;
    int needed_ = 0;
    int seen_ = 0;
    std::uint8_t lower_ = 0x80;
    std::uint8_t upper_ = 0xBF;
};

void appendUtf8(std::string& out, char32_t c);

// Length of the longest prefix of `bytes` that is complete, valid UTF-8.
std::size_t validUtf8Prefix(std::string_view bytes);
inline bool isValidUtf8(std::string_view bytes) { return validUtf8Prefix(bytes) == bytes.size(); }

// `bytes` decoded in one piece, invalid or unfinished sequences as U+FFFD.
std::string decodeUtf8Lossy(std::string_view bytes);

// The character at bytes[at] and its length; an invalid byte reads as
// U+FFFD of length 1.
std::pair<char32_t, std::size_t> charAt(std::string_view bytes, std::size_t at);

}  // namespace ts::ai

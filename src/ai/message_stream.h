// Reads the server-sent events of a streamed Messages API answer. The body
// is decoded as one continuous UTF-8 stream, so a character split between
// chunks comes out whole; only complete lines are read, and a last line
// without its line feed is never read.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"

namespace ts::ai {

class MessageStream {
public:
    struct Read {
        std::vector<std::string> deltas;   // answer text, in order, none empty
        std::optional<std::string> error;  // an "error" event ends the stream
    };

    // Takes the next chunk of the body.
    Read feed(std::string_view bytes);

private:
    void readLine(std::string_view line, Read& out);
    Utf8Decoder decoder_;
    std::string buffer_;
};

}  // namespace ts::ai

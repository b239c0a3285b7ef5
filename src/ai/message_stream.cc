/*
 * Turns a streamed answer body into answer text and errors. feed decodes each chunk, adds it to a
 * buffer, reads every complete line in it, and keeps the unfinished tail for the next chunk.
 * readLine parses one "data: " line as JSON and fills the shared Read. Lines that are not data
 * lines, are not JSON objects, or carry other event types are skipped without error.
 */
#include "ai/message_stream.h"

#include "core/json.h"
#include "core/unicode_space.h"

namespace ts::ai {

MessageStream::Read MessageStream::feed(std::string_view bytes) {
    Read out;
    buffer_ += decoder_.feed(bytes);
    std::size_t start = 0;
    // Reading stops after the first error event, so any later lines of the same chunk stay in the
    // buffer.
    for (std::size_t end; !out.error && (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1)
        readLine(std::string_view(buffer_).substr(start, end - start), out);
    // Removes only the lines already read. For example, the buffer "a\nb\nc" reads "a" and "b" and
    // keeps "c" until its line feed arrives.
    buffer_.erase(0, start);
    return out;
}

void MessageStream::readLine(std::string_view raw, Read& out) {
    constexpr std::string_view kData = "data: ";
    const std::string_view line = trimWhiteSpace(raw);
    if (!line.starts_with(kData)) return;
    // This parse does not throw, so a malformed payload gives a discarded value and one bad event
    // does not end the stream.
    const Json event = Json::parse(line.substr(kData.size()), nullptr, false);
    if (event.is_discarded() || !event.is_object()) return;
    auto type = event.find("type");
    if (type == event.end() || !type->is_string()) return;
    if (*type == "content_block_delta") {
        auto delta = event.find("delta");
        if (delta == event.end() || !delta->is_object()) return;
        auto text = delta->find("text");
        // Empty text pieces are dropped here, which keeps the rule that no delta is empty.
        if (text != delta->end() && text->is_string() && !text->get_ref<const std::string&>().empty())
            out.deltas.push_back(*text);
    } else if (*type == "error") {
        // This fallback is used when the error event has no string error.message.
        std::string message = "不明なエラー";
        auto error = event.find("error");
        if (error != event.end() && error->is_object()) {
            auto m = error->find("message");
            if (m != error->end() && m->is_string()) message = *m;
        }
        out.error = message;
    }
}

}  // namespace ts::ai

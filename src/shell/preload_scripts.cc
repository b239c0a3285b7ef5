/*
 * Fills the compiled-in bridge scripts' placeholders with the label and origin, each written as a
 * JSON string literal, and wraps one event message in a call to __tessarindoDeliver. Since every
 * value passes through literal, quotes or backslashes in it cannot end the literal early.
 */
#include "shell/preload_scripts.h"

#include "core/json.h"

namespace ts::shell {

extern const char kBridgePageScript[];
extern const char kBridgeChannelScript[];

namespace {

// A JavaScript string literal with the given text.
std::string literal(const std::string& text) {
    // Broken UTF-8 is replaced rather than throwing.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string substitute(std::string script, const std::string& placeholder, const std::string& value) {
    // The search resumes after the inserted value, so placeholder text inside a value is not
    // replaced again. Replacing "__TS_LABEL__" with "\"main\"" continues after those six
    // characters.
    for (auto at = script.find(placeholder); at != std::string::npos; at = script.find(placeholder, at + value.size()))
        script.replace(at, placeholder.size(), value);
    return script;
}

}  // namespace

std::string pageBridgeScript(const std::string& label, const std::string& origin) {
    return substitute(substitute(kBridgePageScript, "__TS_LABEL__", literal(label)), "__TS_ORIGIN__", literal(origin));
}

std::string channelScript(const std::string& origin) {
    return substitute(kBridgeChannelScript, "__TS_ORIGIN__", literal(origin));
}

std::string deliveryCall(const std::string& message) { return "__tessarindoDeliver(" + literal(message) + ")"; }

}  // namespace ts::shell

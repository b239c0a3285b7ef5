// The reader half of yaml_document.h: yaml-cpp's parser events built straight
// into a JSON value.
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "core/command_error.h"
#include "core/unicode_space.h"
#include "core/utf8.h"
#include "storage/yaml_document.h"
#include "storage/yaml_fast_reader.h"
#include "storage/yaml_plain_scalar.h"

namespace ts {
namespace {

constexpr std::string_view kTagPrefix = "tag:yaml.org,2002:";

std::string at(const YAML::Mark& mark) {
    if (mark.is_null()) return "";
    return " at line " + std::to_string(mark.line + 1) + " column " + std::to_string(mark.column + 1);
}

[[noreturn]] void fail(const std::string& what, const YAML::Mark& mark) { throw CommandError(what + at(mark)); }

// yaml-cpp writes the escape "\_" as a single raw byte 0xA0 instead of U+00A0;
// such stray bytes are read as the code points they stand for.
std::string repairStrayBytes(std::string s) {
    if (isValidUtf8(s)) return s;
    std::string out;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        // Only an ill-formed byte reads as U+FFFD of length one.
        if (nextCodePoint(s, pos) == 0xFFFD && pos == start + 1)
            appendUtf8(out, static_cast<unsigned char>(s[start]));
        else
            out.append(s, start, pos - start);
    }
    return out;
}

// Whether the node at `pos` (its properties first) is a plain scalar rather
// than a quoted or block one; yaml-cpp reports that only for untagged nodes.
bool plainAt(std::string_view source, std::size_t pos) {
    while (pos < source.size()) {
        const char c = source[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else if (c == '!' || c == '&') {
            while (pos < source.size() && std::string_view(" \t\r\n").find(source[pos]) == std::string_view::npos)
                ++pos;
        } else if (c == '#') {
            while (pos < source.size() && source[pos] != '\n') ++pos;
        } else {
            return std::string_view("\"'|>").find(c) == std::string_view::npos;
        }
    }
    return true;
}

class JsonBuilder : public YAML::EventHandler {
public:
    explicit JsonBuilder(std::string_view source) : source_(source), nodeLimit_(4 * source.size() + 100000) {}

    Json take() { return std::move(root_); }

    void OnDocumentStart(const YAML::Mark& mark) override {
        if (++documents_ > 1) fail("cannot convert YAML: the file holds more than one document", mark);
    }
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { complete(nullptr, mark, anchor, "null"); }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        auto it = anchors_.find(anchor);
        if (it == anchors_.end()) fail("cannot convert YAML: an alias refers to the node that contains it", mark);
        nodes_ += sizeOf(it->second.value) - 1;  // complete() counts the first
        complete(it->second.value, mark, 0, it->second.keyText);
    }

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        std::string text = repairStrayBytes(value);
        Json v = resolve(tag, text, mark);
        complete(std::move(v), mark, anchor, std::move(text));
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        stack_.push_back({Json::array(), false, {}, {}, mark, anchor});
    }
    void OnSequenceEnd() override { finish(); }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        stack_.push_back({Json::object(), true, {}, {}, mark, anchor});
    }
    void OnMapEnd() override { finish(); }

private:
    struct Frame {
        Json value;
        bool isMap;
        std::optional<std::string> key;  // a mapping's key waiting for its value
        YAML::Mark keyMark;
        YAML::Mark mark;
        YAML::anchor_t anchor;
    };

    Json resolve(const std::string& tag, const std::string& text, const YAML::Mark& mark) {
        if (tag == "?") return resolvePlainScalar(text);
        if (tag == "!") return text;
        if (tag.compare(0, kTagPrefix.size(), kTagPrefix) == 0) {
            const std::string_view name = std::string_view(tag).substr(kTagPrefix.size());
            if (name == "str") return text;
            if (name == "null" || name == "bool" || name == "int" || name == "float") {
                Json v = resolvePlainScalar(text);
                if (name == "float" && v.is_number()) return v.get<double>();
                if ((name == "null" && v.is_null()) || (name == "bool" && v.is_boolean()) ||
                    (name == "int" && v.is_number_integer()) || (name == "float" && v.is_number_float()))
                    return v;
                fail("cannot convert YAML: invalid value for !!" + std::string(name) + ": \"" + text + "\"", mark);
            }
        }
        // Any other tag is looked through to the scalar as it is written.
        return plainAt(source_, mark.pos) ? resolvePlainScalar(text) : Json(text);
    }

    static std::size_t sizeOf(const Json& v) {
        std::size_t n = 1;
        if (v.is_structured())
            for (const Json& child : v) n += sizeOf(child);
        return n;
    }

    void finish() {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        complete(std::move(frame.value), frame.mark, frame.anchor, std::nullopt);
    }

    // Places a finished node: as the document, an item, a key or a value.
    void complete(Json v, const YAML::Mark& mark, YAML::anchor_t anchor, std::optional<std::string> keyText) {
        if (++nodes_ > nodeLimit_) fail("cannot convert YAML: aliases expand to too many values", mark);
        if (anchor != 0) anchors_[anchor] = {v, keyText};
        if (stack_.empty()) {
            root_ = std::move(v);
            return;
        }
        Frame& top = stack_.back();
        if (!top.isMap) {
            top.value.push_back(std::move(v));
        } else if (!top.key) {
            if (!keyText) fail("cannot convert YAML: a mapping key is a collection, not a scalar", mark);
            top.key = std::move(*keyText);
            top.keyMark = mark;
        } else {
            if (!top.value.emplace(*top.key, std::move(v)).second)
                fail("cannot convert YAML: duplicate mapping key \"" + *top.key + "\"", top.keyMark);
            top.key.reset();
        }
    }

    std::string_view source_;
    std::vector<Frame> stack_;
    // An anchored node, and the text it has as a mapping key (a scalar's own
    // text, so that "*x" as a key reads the same as the scalar written there).
    struct Anchored {
        Json value;
        std::optional<std::string> keyText;
    };
    std::unordered_map<YAML::anchor_t, Anchored> anchors_;
    Json root_;
    std::size_t nodes_ = 0;
    std::size_t nodeLimit_;
    int documents_ = 0;
};

}  // namespace

Json readYamlText(std::string_view text, const Json& whenBlank) {
    if (!isValidUtf8(text)) throw CommandError("stream did not contain valid UTF-8");
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // YAML text holds no NUL; the parser would take NUL bytes as a sign of
    // UTF-16 or UTF-32 and read the file as something else.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view before = text.substr(0, nul);
        const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is the start
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        const std::string_view lineText = before.substr(lineStart);
        const auto column = std::count_if(lineText.begin(), lineText.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) + 1;
        throw CommandError("invalid YAML: the text holds a NUL character at line " + std::to_string(line) +
                           " column " + std::to_string(column));
    }
    if (isAllWhiteSpace(text)) return whenBlank;
    // Files as toYaml() wrote them are read without the general parser.
    if (std::optional<Json> written = fastReadYaml(text)) return std::move(*written);
    std::istringstream stream{std::string(text)};
    JsonBuilder builder(text);
    try {
        YAML::Parser parser(stream);
        // The second call only looks for a second document, which is refused.
        while (parser.HandleNextDocument(builder)) {
        }
    } catch (const YAML::DeepRecursion& e) {
        fail("nesting too deep", e.mark);
    } catch (const YAML::Exception& e) {
        fail(e.msg, e.mark);
    }
    return builder.take();
}

}  // namespace ts

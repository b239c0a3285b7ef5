#include "storage/yaml_fast_reader.h"

#include <string>
#include <unordered_set>

#include "core/utf8.h"
#include "storage/yaml_document.h"
#include "storage/yaml_plain_scalar.h"

namespace ts {
namespace {

// The writer turns longer keys into explicit "? key" entries; a longer
// implicit one is not ours, and YAML caps implicit keys at 1024 characters.
constexpr std::size_t kLongestImplicitKey = 1000;

// Thrown anywhere in the descent to give the text to the general reader.
struct Decline {};

struct Scalar {
    enum Kind { Plain, Quoted, EmptyArray, EmptyObject } kind;
    std::string text;  // as written when plain, else the quoted text decoded
};

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    Json document() {
        Json root;
        if (at('-', ' ')) {
            root = sequence(0, 1);
        } else if (std::optional<std::string> k = keyOrValue(root)) {
            root = mapping(0, std::move(*k), 1);
        }
        if (pos_ != s_.size()) throw Decline{};
        return root;
    }

private:
    bool at(char c0, char c1) const { return pos_ + 1 < s_.size() && s_[pos_] == c0 && s_[pos_ + 1] == c1; }

    void expect(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c) throw Decline{};
        ++pos_;
    }

    // Whether the line starting at pos_ is indented by exactly `indent`.
    bool lineIndentedBy(std::size_t indent) const {
        if (s_.size() <= pos_ + indent) return false;
        for (std::size_t i = pos_; i < pos_ + indent; ++i)
            if (s_[i] != ' ') return false;
        return s_[pos_ + indent] != ' ';
    }

    bool itemLineAt(std::size_t indent) const {
        return lineIndentedBy(indent) && pos_ + indent + 1 < s_.size() && s_[pos_ + indent] == '-' &&
               s_[pos_ + indent + 1] == ' ';
    }

    void skipIndent(std::size_t indent) {
        if (!lineIndentedBy(indent)) throw Decline{};
        pos_ += indent;
    }

    static void enter(int depth) {
        if (depth > kMaxYamlNesting) throw Decline{};
    }

    // Entries at `indent`, the first key read already (it may follow a sequence dash).
    Json mapping(std::size_t indent, std::string firstKey, int depth) {
        enter(depth);
        Json result = Json::object();
        auto& entries = result.get_ref<Json::object_t&>();
        std::string k = std::move(firstKey);
        for (;;) {
            Json v = valueAfterKey(indent, depth);
            entries.emplace_hint(entries.end(), std::move(k), std::move(v));
            if (!lineIndentedBy(indent) || s_[pos_ + indent] == '-') return result;
            pos_ += indent;
            k = key(indent);
            // Ascending as the writer orders them; a repeated key is an error for the general reader.
            if (!(entries.rbegin()->first < k)) throw Decline{};
        }
    }

    std::string key(std::size_t indent) {
        Json notAKey;
        std::optional<std::string> k = keyOrValue(notAKey, indent);
        if (!k) throw Decline{};
        return std::move(*k);
    }

    // At a mapping key, its text with the ":" after it read; else the
    // scalar's value and its line.
    std::optional<std::string> keyOrValue(Json& value, std::size_t indent = 0) {
        if (at('?', ' ')) {
            pos_ += 2;
            std::string k = keyText(scalar());
            expect('\n');
            skipIndent(indent);
            expect(':');
            return k;
        }
        const std::size_t start = pos_;
        Scalar token = scalar();
        if (pos_ < s_.size() && s_[pos_] == ':') {
            if (pos_ - start > kLongestImplicitKey) throw Decline{};
            ++pos_;
            return keyText(std::move(token));
        }
        value = valueOf(std::move(token));
        expect('\n');
        return std::nullopt;
    }

    Json valueAfterKey(std::size_t indent, int depth) {
        if (pos_ < s_.size() && s_[pos_] == ' ') {
            ++pos_;
            Json v = valueOf(scalar());
            expect('\n');
            return v;
        }
        expect('\n');
        if (itemLineAt(indent)) {
            pos_ += indent;
            return sequence(indent, depth + 1);  // at the key's own indentation
        }
        if (!lineIndentedBy(indent + 2)) throw Decline{};
        pos_ += indent + 2;
        std::string k = key(indent + 2);
        return mapping(indent + 2, std::move(k), depth + 1);
    }

    // Items at `indent`, the first dash at pos_.
    Json sequence(std::size_t indent, int depth) {
        enter(depth);
        Json result = Json::array();
        for (;;) {
            pos_ += 2;  // "- ", checked by the caller
            result.push_back(item(indent, depth));
            if (!itemLineAt(indent)) return result;
            pos_ += indent;
        }
    }

    Json item(std::size_t indent, int depth) {
        if (at('-', ' ')) return sequence(indent + 2, depth + 1);
        Json value;
        if (std::optional<std::string> k = keyOrValue(value, indent + 2))
            return mapping(indent + 2, std::move(*k), depth + 1);
        return value;
    }

    std::string keyText(Scalar&& scalar) {
        if (scalar.kind == Scalar::Plain && !plainKeys_.contains(scalar.text)) {
            if (!canWritePlain(scalar.text)) throw Decline{};
            plainKeys_.insert(scalar.text);
        }
        if (scalar.kind == Scalar::EmptyArray || scalar.kind == Scalar::EmptyObject) throw Decline{};
        return std::move(scalar.text);
    }

    static Json valueOf(Scalar&& scalar) {
        switch (scalar.kind) {
        case Scalar::EmptyArray: return Json::array();
        case Scalar::EmptyObject: return Json::object();
        case Scalar::Quoted: return std::move(scalar.text);
        case Scalar::Plain: break;
        }
        if (scalar.text.empty()) throw Decline{};
        // The general reader resolves plain scalars with this same function.
        Json v = resolvePlainScalar(scalar.text);
        if (v.is_string() && !canWritePlain(scalar.text)) throw Decline{};
        return v;
    }

    // One scalar on the current line; pos_ is left just after it.
    Scalar scalar() {
        if (pos_ >= s_.size()) throw Decline{};
        switch (s_[pos_]) {
        case '"': return {Scalar::Quoted, quoted('"', '\\')};
        case '\'': return {Scalar::Quoted, quoted('\'', '\'')};
        case '[':
            if (!at('[', ']')) throw Decline{};
            pos_ += 2;
            return {Scalar::EmptyArray, {}};
        case '{':
            if (!at('{', '}')) throw Decline{};
            pos_ += 2;
            return {Scalar::EmptyObject, {}};
        default: break;
        }
        // A plain scalar ends at the line's end or at ": ", which only keys are followed by.
        const std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '\n' &&
               !(s_[pos_] == ':' && (pos_ + 1 == s_.size() || s_[pos_ + 1] == ' ' || s_[pos_ + 1] == '\n')))
            ++pos_;
        return {Scalar::Plain, std::string(s_.substr(start, pos_ - start))};
    }

    // Single quotes double themselves (`escape` == `quote`); in double quotes
    // a backslash starts an escape.
    std::string quoted(char quote, char escape) {
        std::string out;
        ++pos_;
        for (;;) {
            copyUnescaped(out, quote, escape);
            if (pos_ >= s_.size()) throw Decline{};
            if (quote == escape) {
                if (!at('\'', '\'')) break;
                out += '\'';
                pos_ += 2;
            } else if (s_[pos_] == '\\') {
                unescape(out);
            } else {
                break;
            }
        }
        ++pos_;  // the closing quote
        return out;
    }

    // Copies text up to the next `quote` or `escape`. Line breaks, tabs and
    // the other characters the writer always escapes are declined: a reader
    // may fold or refuse them.
    void copyUnescaped(std::string& out, char quote, char escape) {
        const std::size_t start = pos_;
        while (pos_ < s_.size()) {
            const auto b = static_cast<unsigned char>(s_[pos_]);
            if (b == static_cast<unsigned char>(quote) || b == static_cast<unsigned char>(escape)) break;
            if (b < 0x80) {
                if (b < 0x20 || b == 0x7F) throw Decline{};
                ++pos_;
            } else if (needsEscape(nextCodePoint(s_, pos_))) {
                throw Decline{};
            }
        }
        out.append(s_.substr(start, pos_ - start));
    }

    // The escapes the writer uses, and no others.
    void unescape(std::string& out) {
        ++pos_;
        if (pos_ >= s_.size()) throw Decline{};
        const char e = s_[pos_++];
        // The one-letter escapes and the characters they stand for.
        static constexpr std::string_view kLetters = "\"\\0abtnvfre";
        static constexpr std::string_view kCharacters{"\"\\\0\a\b\t\n\v\f\r\x1B", kLetters.size()};
        if (const std::size_t i = kLetters.find(e); i != std::string_view::npos) {
            out += kCharacters[i];
            return;
        }
        switch (e) {
        case 'x': appendUtf8(out, hex(2)); return;
        case 'u': {
            const char32_t c = hex(4);
            if (c >= 0xD800 && c <= 0xDFFF) throw Decline{};
            appendUtf8(out, c);
            return;
        }
        default: throw Decline{};
        }
    }

    char32_t hex(int digits) {
        char32_t value = 0;
        for (int i = 0; i < digits; ++i, ++pos_) {
            if (pos_ >= s_.size()) throw Decline{};
            const char c = s_[pos_];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else throw Decline{};
            value = value * 16 + static_cast<char32_t>(d);
        }
        return value;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    // The same few keys come back in every item; each is checked once.
    std::unordered_set<std::string> plainKeys_;
};

}  // namespace

std::optional<Json> fastReadYaml(std::string_view text) {
    try {
        return Reader(text).document();
    } catch (const Decline&) {
        return std::nullopt;
    }
}

}  // namespace ts

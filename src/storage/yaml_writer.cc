// The writer half of yaml_document.h: a small block-style emitter.
#include <cmath>
#include <cstdio>

#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/yaml_document.h"
#include "storage/yaml_plain_scalar.h"

namespace ts {
namespace {

// Longer keys are written as explicit "? key" entries: YAML readers refuse
// implicit keys of more than 1024 characters.
constexpr std::size_t kMaxImplicitKey = 1000;

void appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t c = nextCodePoint(s, pos);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\0': out += "\\0"; continue;
        case '\a': out += "\\a"; continue;
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\v': out += "\\v"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        case 0x1B: out += "\\e"; continue;
        default: break;
        }
        if (needsEscape(c)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, c < 0x100 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        } else {
            out.append(s.substr(start, pos - start));
        }
    }
    out += '"';
}

void appendString(std::string& out, const std::string& s) {
    if (!isValidUtf8(s)) throw CommandError("cannot write YAML: a string is not valid UTF-8");
    if (canWritePlain(s)) {
        out += s;
        return;
    }
    if (hasCharacterToEscape(s)) return appendEscaped(out, s);
    out.reserve(out.size() + s.size() + 2);
    out += '\'';
    for (char c : s) out += c == '\'' ? std::string_view("''") : std::string_view(&c, 1);
    out += '\'';
}

// Always with a "." before any exponent, so that YAML 1.1 readers, which
// want one, also read a float; 1.0 stays a float and never becomes 1.
void appendFloat(std::string& out, double d) {
    if (std::isnan(d)) {
        out += ".nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-.inf" : ".inf";
        return;
    }
    std::string text = Json(d).dump();
    const std::size_t e = text.find_first_of("eE");
    if (text.find('.') == std::string::npos) text.insert(e == std::string::npos ? text.size() : e, ".0");
    out += text;
}

void appendScalar(std::string& out, const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out += v.dump(); break;
    case Json::value_t::number_float: appendFloat(out, v.get<double>()); break;
    case Json::value_t::string: appendString(out, v.get_ref<const std::string&>()); break;
    case Json::value_t::array: out += "[]"; break;
    case Json::value_t::object: out += "{}"; break;
    default: throw CommandError("cannot write YAML: a value has no YAML form");
    }
}

bool isBlock(const Json& v) { return (v.is_object() || v.is_array()) && !v.empty(); }

class Emitter {
public:
    std::string out;

    void top(const Json& v) {
        if (v.is_object() && !v.empty()) mapping(v, 0, false, 1);
        else if (v.is_array() && !v.empty()) sequence(v, 0, false, 1);
        else line(v);
    }

private:
    void line(const Json& scalar) {
        appendScalar(out, scalar);
        out += '\n';
    }

    void enter(int depth) {
        if (depth > kMaxYamlNesting)
            throw CommandError("cannot write YAML: the value is nested more than " + std::to_string(kMaxYamlNesting) +
                               " levels deep");
    }

    // Entries at `indent`; the first one goes on the current line when it
    // follows a sequence dash.
    void mapping(const Json& m, int indent, bool inlineFirst, int depth) {
        enter(depth);
        bool first = true;
        for (const auto& [key, value] : m.items()) {
            if (!(first && inlineFirst)) out.append(static_cast<std::size_t>(indent), ' ');
            first = false;
            const std::size_t keyStart = out.size();
            appendString(out, key);
            if (out.size() - keyStart > kMaxImplicitKey) {
                out.insert(keyStart, "? ");
                out += '\n';
                out.append(static_cast<std::size_t>(indent), ' ');
            }
            out += ':';
            valueAfterKey(value, indent, depth);
        }
    }

    void valueAfterKey(const Json& v, int indent, int depth) {
        if (v.is_object() && !v.empty()) {
            out += '\n';
            mapping(v, indent + 2, false, depth + 1);
        } else if (v.is_array() && !v.empty()) {
            out += '\n';
            sequence(v, indent, false, depth + 1);  // at the key's own indentation
        } else {
            out += ' ';
            line(v);
        }
    }

    void sequence(const Json& s, int indent, bool inlineFirst, int depth) {
        enter(depth);
        bool first = true;
        for (const Json& item : s) {
            if (!(first && inlineFirst)) out.append(static_cast<std::size_t>(indent), ' ');
            first = false;
            out += "- ";
            if (isBlock(item) && item.is_object()) mapping(item, indent + 2, true, depth + 1);
            else if (isBlock(item)) sequence(item, indent + 2, true, depth + 1);
            else line(item);
        }
    }
};

}  // namespace

std::string toYaml(const Json& value) {
    Emitter emitter;
    emitter.top(value);
    return std::move(emitter.out);
}

}  // namespace ts

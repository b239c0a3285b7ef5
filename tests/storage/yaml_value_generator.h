// Random JSON values for YAML tests: nesting of objects and arrays, strings
// built from the edge cases of YAML quoting and from random Unicode (control
// characters, line breaks, blanks, astral planes), integers at the 64-bit
// limits, floats of every kind. The same seed gives the same values.
#pragma once
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "core/json.h"
#include "core/utf8.h"

namespace ts::test {

// Strings that YAML 1.1 or 1.2 could read as another type, an indicator, a comment, a document
// marker or a key. They are also used directly by the round-trip test against PyYAML.
inline const std::string kEdgeStrings[] = {
    "", " ", "true", "True", "TRUE", "false", "yes", "Yes", "no", "NO", "on", "On", "off", "y", "Y", "n", "N",
    "null", "Null", "~", "0", "-0", "+1", "-1", "1.0", "017", "0o17", "0x1F", "0b101", "1_000", ".5", "1e3",
    "1E+3", "1.5e-3", ".inf", "-.inf", "+.INF", ".nan", ".NaN", "nan", "inf", "Infinity", "15:00", "1:20",
    "190:20:30.15", "2025-07-10", "2025-7-1", "2001-12-14t21:59:43.10-05:00", "2001-12-14 21:59:43.10 -5",
    " lead", "trail ", "\u00a0nbsp", "ideo\u3000", "-", "- a", "-a", "--", "---", "...", "... a", "?", "? a",
    ":", ": a", "a:", "a: b", "a:b", "a :b", "#", "# a", "a #b", "a#b", "&a", "*a", "!a", "!!str", "|", "|-",
    ">", "> a", "'", "''", "\"", "%YAML", "@a", "`a", "[", "]", "{", "}", ",", "a,b", "[a, b]", "{a: b}", "=",
    "<<", "\n", "a\n", "\na", "\n\n", "a\n\n", "\r", "\r\n", "a\r\nb", "\t", "a\tb", "\t#", "\x7f", "\u0085",
    "a\u2028b", "\u2029", "\ufeff", "\ufeffa", "\uffff", "\ufffe", std::string("\0", 1), "\x1b[0m",
    "明日15時 打ち合わせ", "来週金曜", "3時", "😀", "a'b", "a\"b", "\\", "\\n", "C:\\Memo", "http://a.b/c#d",
};

// ' ' appears twice, so a space is drawn twice as often as each other entry.
inline constexpr char32_t kCodePoints[] = {
    ' ', ' ', ':', '#', '-', '?', '\'', '"', '\\', '\n', '\r', '\t', 0, 1, 0x1F, 0x7F, 0x80, 0x85, 0x9F, 0xA0, 0xFF,
    0x2028, 0x2029, 0x3000, 0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF, 0x1F600, 0x10FFFF, '0', '1', '.', 'e', 'x', 'y', 'n',
};

// Every random choice comes from rng_, so the same seed and the same sequence of calls give the
// same values.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    std::string string() {
        // Four equally likely shapes: an edge string, an edge string with up to three random code
        // points added after it or before it, or random text of up to 12 code points.
        switch (pick(4)) {
        case 0: return kEdgeStrings[pick(std::size(kEdgeStrings))];
        case 1: return kEdgeStrings[pick(std::size(kEdgeStrings))] + randomText(3);
        case 2: return randomText(3) + kEdgeStrings[pick(std::size(kEdgeStrings))];
        default: return randomText(12);
        }
    }

    Json value(int depth) {
        // From depth 4 on, only kinds 0 to 5 are drawn, which are all scalars, so value(0) nests
        // at most four collections deep. Strings (4, 5) and objects (6, 7) take two kinds each,
        // and arrays take one.
        const std::size_t kind = depth >= 4 ? pick(6) : pick(9);
        switch (kind) {
        case 0: return nullptr;
        case 1: return pick(2) == 0;
        case 2: return integer();
        case 3: return real();
        case 4:
        case 5: return string();
        case 6:
        case 7: {
            Json object = Json::object();
            // Keys are random, so a repeated key overwrites the earlier one; an object can end up
            // with fewer than the zero to four entries drawn.
            for (std::size_t i = pick(5); i > 0; --i) object[string()] = value(depth + 1);
            return object;
        }
        default: {
            Json array = Json::array();
            for (std::size_t i = pick(5); i > 0; --i) array.push_back(value(depth + 1));
            return array;
        }
        }
    }

private:
    // Uniform in [0, n - 1]; every caller passes n of at least 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string randomText(std::size_t maxLength) {
        std::string out;
        // pick(maxLength + 1) allows zero code points, so random text can be empty.
        for (std::size_t i = pick(maxLength + 1); i > 0; --i) {
            char32_t c;
            switch (pick(4)) {
            case 0: c = kCodePoints[pick(std::size(kCodePoints))]; break;
            // 0x20 plus at most 0x5E gives 0x20 through 0x7E.
            case 1: c = char32_t(0x20 + pick(0x5F)); break;                      // printable ASCII
            case 2: c = char32_t(0x3040 + pick(0x60)); break;                    // hiragana
            // Any Unicode scalar value: surrogates are drawn again because UTF-8 cannot encode
            // them.
            default: do c = char32_t(pick(0x110000)); while (c >= 0xD800 && c <= 0xDFFF);
            }
            appendUtf8(out, c);
        }
        return out;
    }

    Json integer() {
        switch (pick(4)) {
        // Small values from -1000 to 1000.
        case 0: return std::int64_t(pick(2001)) - 1000;
        case 1: return std::numeric_limits<std::int64_t>::min();
        case 2: return std::numeric_limits<std::uint64_t>::max();
        // Any 64-bit pattern taken as a signed value, negative half the time.
        default: return static_cast<std::int64_t>(rng_());
        }
    }

    Json real() {
        static const double special[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1e300, 1e-7, 5e-324, 1e15, 1e16, 123456.789,
                                         std::numeric_limits<double>::max()};
        // Half the floats come from this fixed list, which includes -0.0, 5e-324 and the largest
        // double.
        if (pick(2) == 0) return special[pick(std::size(special))];
        double d;
        do {
            std::uint64_t bits = rng_();
            std::memcpy(&d, &bits, sizeof d);
        } while (!std::isfinite(d));
        return d;
    }

    std::mt19937_64 rng_;
};

}  // namespace ts::test

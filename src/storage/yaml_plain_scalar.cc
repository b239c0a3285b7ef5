/*
 * Resolves plain scalars under the YAML 1.2 core schema and decides which strings may be written
 * plain. canWritePlain refuses any text that nonStringValue, a YAML 1.1 reader's booleans, numbers
 * or dates, or plain-scalar syntax would read differently. resolvePlainScalar keeps the text
 * itself whenever nonStringValue finds no other value. Numbers are parsed without the process
 * locale, and integers stay exact up to 64 bits. needsEscape and hasCharacterToEscape flag the
 * same characters, one by code point and one by UTF-8 bytes.
 */
#include "storage/yaml_plain_scalar.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>

#include "core/unicode_space.h"
#include "core/utf8.h"

namespace ts {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Empty input is false, so a lone "-" or "+" is never read as digits.
bool allOf(std::string_view s, bool (*pred)(char)) {
    if (s.empty()) return false;
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}

bool oneOf(std::string_view s, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (s == w) return true;
    return false;
}

// Independent of the process locale, which the desktop toolkit may set.
double parseDouble(const std::string& text) {
#ifdef _WIN32
    // Created once per process; the "C" locale keeps "." as the decimal point whatever locale is
    // current.
    static const _locale_t c = ::_create_locale(LC_ALL, "C");
    return ::_strtod_l(text.c_str(), nullptr, c);
#else
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return ::strtod_l(text.c_str(), nullptr, c);
#endif
}

// Digits in `base`, as an integer when it fits 64 bits, else as a float.
Json unsignedValue(std::string_view digits, int base, bool negative) {
    // n is exact until it overflows; approx runs in parallel and gives the float for magnitudes
    // past 64 bits.
    std::uint64_t n = 0;
    bool overflow = false;
    long double approx = 0;
    for (char c : digits) {
        const int d = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        approx = approx * base + d;
        // Tests whether n * base + d would exceed 2^64 - 1 before computing it; once set, the flag
        // stays set while n wraps.
        if (n > (std::numeric_limits<std::uint64_t>::max() - d) / base) overflow = true;
        n = n * base + d;
    }
    if (!negative && !overflow) return n;
    constexpr std::uint64_t kMinMagnitude = std::uint64_t(1) << 63;  // of the smallest int64
    // Magnitudes up to 2^63 - 1 negate directly, exactly 2^63 is the int64 minimum, and
    // "-9223372036854775809" falls through to a double.
    if (negative && !overflow && n < kMinMagnitude) return -static_cast<std::int64_t>(n);
    if (negative && !overflow && n == kMinMagnitude) return std::numeric_limits<std::int64_t>::min();
    return static_cast<double>(negative ? -approx : approx);
}

// [-+]? ( "." [0-9]+ | [0-9]+ ( "." [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool isCoreFloat(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    // A sign or "." with no digits, such as "-.", is not a float.
    if (intDigits == 0 && fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // The exponent needs a digit: "1e" and "1e+" fail.
        if (!allOf(s.substr(i), isDigit)) return false;
        i = s.size();
    }
    return i == s.size();
}

bool isIndicator(char c) {
    return std::string_view("-?:,[]{}#&*!|>'\"%@`").find(c) != std::string_view::npos;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool numberLikeChar(char c) {
    return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_' || c == '.' || c == ':' || c == '+' ||
           c == '-';
}

// Anything a YAML 1.1 reader might take as a number: after an optional sign a
// digit or ".", then only characters that occur in numbers of some base, in
// sexagesimal (190:20:30) or in floats. Broad on purpose; "1st" is quoted too.
bool looksNumeric11(std::string_view s) {
    std::string_view rest = s;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
    // Only the start is checked here; the rest, sign included, may be any number-like character,
    // so "1st" and "2024-01-01T10:00" count.
    if (rest.empty() || !(isDigit(rest[0]) || rest[0] == '.')) return false;
    return allOf(s, numberLikeChar);
}

// YYYY-M... starts every YAML 1.1 date and timestamp, with or without blanks.
bool looksLikeDate(std::string_view s) {
    return s.size() >= 5 && allOf(s.substr(0, 4), isDigit) && s[4] == '-';
}

// The value of a plain scalar that does not read as a string.
std::optional<Json> nonStringValue(std::string_view s) {
    // Every null, boolean and number of the schema starts with one of these.
    if (!s.empty() && std::string_view("~nNtTfF0123456789+-.").find(s[0]) == std::string_view::npos)
        return std::nullopt;
    // Empty text passes the first-character test above and is null.
    if (oneOf(s, {"", "~", "null", "Null", "NULL"})) return nullptr;
    if (oneOf(s, {"true", "True", "TRUE"})) return true;
    if (oneOf(s, {"false", "False", "FALSE"})) return false;
    // Prefixes are lowercase only and take no sign; "0o" alone is too short and stays a string,
    // while "0x1F" gives 31.
    if (s.size() > 2 && s[0] == '0' && s[1] == 'o' && allOf(s.substr(2), [](char c) { return c >= '0' && c <= '7'; }))
        return unsignedValue(s.substr(2), 8, false);
    if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && allOf(s.substr(2), isHexDigit))
        return unsignedValue(s.substr(2), 16, false);
    // s is non-empty here; "+12" and "-0" are decimal integers, and only "-" negates.
    const bool sign = s[0] == '-' || s[0] == '+';
    const std::string_view unsignedPart = s.substr(sign ? 1 : 0);
    if (allOf(unsignedPart, isDigit)) return unsignedValue(unsignedPart, 10, s[0] == '-');
    // Pure digit strings returned above, so this takes only forms with "." or an exponent: "1e3"
    // gives 1000.0.
    if (isCoreFloat(s)) return parseDouble(std::string(s));
    // ".inf" may carry either sign, but ".nan" none: "-.nan" stays a string.
    if (oneOf(unsignedPart, {".inf", ".Inf", ".INF"}))
        return s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (oneOf(s, {".nan", ".NaN", ".NAN"})) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

}  // namespace

Json resolvePlainScalar(const std::string& text) {
    std::optional<Json> value = nonStringValue(text);
    return value ? std::move(*value) : Json(text);
}

bool needsEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE ||
           c == 0xFFFF;
}

bool hasCharacterToEscape(std::string_view s) {
    // Byte patterns of the characters needsEscape() names, in UTF-8.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x20 || b == 0x7F) return true;
        // Bytes below C2 here are continuation bytes, and none starts a flagged character.
        if (b < 0xC2) continue;
        if (b == 0xC2 && i + 1 < n && p[i + 1] <= 0x9F) return true;                                  // C1
        // E2 80 A8 and E2 80 A9 are U+2028 and U+2029, and EF BF BE and EF BF BF below are U+FFFE
        // and U+FFFF.
        if (b == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) return true;
        if (b == 0xEF && i + 2 < n && p[i + 1] == 0xBB && p[i + 2] == 0xBF) return true;              // U+FEFF
        if (b == 0xEF && i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) return true;
    }
    return false;
}

bool canWritePlain(std::string_view s) {
    // A leading "..." could be read as a document end marker.
    if (s.empty() || isIndicator(s[0]) || s.substr(0, 3) == "...") return false;
    // A trailing ":" or an inner ": " would make the text a key, and " #" starts a comment.
    if (s.back() == ':' || s.find(": ") != std::string_view::npos || s.find(" #") != std::string_view::npos)
        return false;
    if (hasCharacterToEscape(s)) return false;
    // Blanks at either end would be dropped by the reader.
    std::size_t pos = 0;
    const char32_t first = nextCodePoint(s, pos);
    // Steps back over continuation bytes to the last character's lead byte, so a trailing
    // multi-byte space such as U+3000 is decoded whole.
    pos = s.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    if (isWhiteSpace(first) || isWhiteSpace(nextCodePoint(s, pos))) return false;

    // Anything the core schema reads as null, a boolean or a number must be quoted to stay a
    // string.
    if (nonStringValue(s)) return false;
    // YAML 1.1 booleans, nulls and other special words, compared ignoring ASCII case; none is
    // longer than five bytes.
    if (s.size() <= 5 &&
        oneOf(lowerAscii(s), {"y", "n", "yes", "no", "on", "off", "true", "false", "null", "~", "=", "<<"}))
        return false;
    return !looksNumeric11(s) && !looksLikeDate(s);
}

}  // namespace ts

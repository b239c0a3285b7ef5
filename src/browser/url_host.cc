/*
 * Parses a URL host. A bracketed input goes to the IPv6 parser and comes back in compressed form.
 * Anything else is percent-decoded, turned to ASCII by domainToAscii and checked for forbidden
 * bytes; when its last label looks numeric, it is parsed as IPv4 and written as four decimal
 * parts. Every failure comes back as a HostError with a short message.
 */
#include "browser/url_host.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "browser/domain_to_ascii.h"
#include "browser/percent_encoding.h"

namespace ts::browser {
namespace {

const HostError kBadIpv4{"invalid IPv4 address"};
const HostError kBadIpv6{"invalid IPv6 address"};

bool isForbiddenDomainByte(unsigned char c) {
    switch (c) {
    case '#': case '/': case ':': case '<': case '>': case '?': case '@':
    case '[': case '\\': case ']': case '^': case '|': case '%': case ' ':
        return true;
    default:
        return c <= 0x1F || c == 0x7F;
    }
}

int digitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// One dotted part: decimal, 0x hex or 0 octal. Values are capped just above
// 2^32, which is already too large for any position.
std::optional<std::uint64_t> parseIpv4Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int radix = 10;
    // "0x" alone leaves empty text that the loop skips, so it parses as 0. A leading zero on two
    // or more bytes selects octal, so "010" gives 8.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text.remove_prefix(2);
    } else if (text.size() >= 2 && text[0] == '0') {
        radix = 8;
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const int d = digitValue(c, radix);
        if (d < 0) return std::nullopt;
        // Clamping at 2^33 keeps long digit runs from overflowing, and the clamped value still
        // fails every size check in parseIpv4.
        value = std::min<std::uint64_t>(value * radix + d, std::uint64_t{1} << 33);
    }
    return value;
}

std::vector<std::string_view> splitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

bool endsInNumber(std::string_view domain) {
    std::vector<std::string_view> parts = splitDots(domain);
    // One trailing empty label is dropped, so "1.2.3.4." is tested on "4". An empty domain leaves
    // nothing and is not numeric.
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    // A label of only decimal digits counts even when it is too large. Otherwise the label must
    // parse as a number, such as "0x1f".
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return parseIpv4Number(last).has_value();
}

std::variant<std::string, HostError> parseIpv4(std::string_view domain) {
    std::vector<std::string_view> parts = splitDots(domain);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return kBadIpv4;
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        const auto n = parseIpv4Number(part);
        if (!n) return kBadIpv4;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return kBadIpv4;
    // Every part but the last must be a single byte, and the last fills the remaining bytes, so
    // its limit is 2^(8*(5-n)). With three parts the limit is 2^16, and "1.2.772" gives 772 =
    // 3*256+4, written 1.2.3.4.
    if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - numbers.size())))) return kBadIpv4;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift) out += '.';
    }
    return out;
}

// Reads up to eight 16-bit pieces. compress records the piece index where "::" stood, and "::"
// always takes at least one zero piece. The pieces read after it are moved to the end once the
// whole input is read.
std::optional<std::array<std::uint16_t, 8>> parseIpv6(std::string_view in) {
    std::array<std::uint16_t, 8> pieces{};
    int index = 0;
    int compress = -1;
    std::size_t p = 0;
    const auto at = [&](std::size_t i) -> char { return i < in.size() ? in[i] : '\0'; };
    if (at(p) == ':') {
        if (at(p + 1) != ':') return std::nullopt;
        p += 2;
        compress = ++index;
    }
    while (p < in.size()) {
        if (index == 8) return std::nullopt;
        if (at(p) == ':') {
            if (compress >= 0) return std::nullopt;
            ++p;
            compress = ++index;
            continue;
        }
        unsigned value = 0;
        int length = 0;
        // Reads at most four hex digits per piece; a fifth digit then fails the colon-or-end test
        // below.
        while (length < 4 && digitValue(at(p), 16) >= 0) {
            value = value * 16 + digitValue(at(p), 16);
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            if (length == 0) return std::nullopt;
            // On a dot, the digits just read are read again as the first number of an IPv4 tail.
            // That tail needs two free pieces, so index may be at most 6. Numbers with a leading
            // zero, such as "01", or above 255 are refused.
            p -= length;
            if (index > 6) return std::nullopt;
            int numbersSeen = 0;
            while (p < in.size()) {
                int ipv4Piece = -1;
                if (numbersSeen > 0) {
                    if (at(p) == '.' && numbersSeen < 4) ++p;
                    else return std::nullopt;
                }
                if (!(at(p) >= '0' && at(p) <= '9')) return std::nullopt;
                while (at(p) >= '0' && at(p) <= '9') {
                    const int number = at(p) - '0';
                    if (ipv4Piece == -1) ipv4Piece = number;
                    else if (ipv4Piece == 0) return std::nullopt;
                    else ipv4Piece = ipv4Piece * 10 + number;
                    if (ipv4Piece > 255) return std::nullopt;
                    ++p;
                }
                // Two numbers fill one piece: 192 then 168 give 192*256+168 = 0xC0A8.
                pieces[index] = static_cast<std::uint16_t>(pieces[index] * 0x100 + ipv4Piece);
                ++numbersSeen;
                if (numbersSeen == 2 || numbersSeen == 4) ++index;
            }
            if (numbersSeen != 4) return std::nullopt;
            break;
        }
        if (at(p) == ':') {
            ++p;
            if (p >= in.size()) return std::nullopt;
        } else if (p < in.size()) {
            return std::nullopt;
        }
        pieces[index++] = static_cast<std::uint16_t>(value);
    }
    // "1::2" reads as [1,0,2,0,...] with compress 2 and index 3. The single swap moves 2 into
    // piece 7, giving [1,0,0,0,0,0,0,2].
    if (compress >= 0) {
        int swaps = index - compress;
        index = 7;
        while (index != 0 && swaps > 0) {
            std::swap(pieces[index], pieces[compress + swaps - 1]);
            --index;
            --swaps;
        }
    } else if (index != 8) {
        return std::nullopt;
    }
    return pieces;
}

// Pieces are written in lower-case hex without leading zeros, and zeros inside the chosen run are
// skipped through ignore0. [1,0,0,0,0,0,0,2] gives [1::2], while a single zero stays as 0, as in
// 1:0:2.
std::string serializeIpv6(const std::array<std::uint16_t, 8>& pieces) {
    // The first longest run of two or more zero pieces is written as "::".
    int bestStart = -1, bestLength = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && pieces[j] == 0) ++j;
        // Only a strictly longer run replaces the best, so the first of equal runs wins. A
        // bestLength that starts at 1 leaves single zeros alone.
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "[";
    bool ignore0 = false;
    for (int i = 0; i < 8; ++i) {
        if (ignore0 && pieces[i] == 0) continue;
        ignore0 = false;
        if (i == bestStart) {
            out += i == 0 ? "::" : ":";
            ignore0 = true;
            continue;
        }
        std::string hex;
        for (unsigned v = pieces[i]; v || hex.empty(); v >>= 4) hex.insert(hex.begin(), kHex[v & 0xF]);
        out += hex;
        if (i != 7) out += ':';
    }
    return out + "]";
}

}  // namespace

std::variant<std::string, HostError> parseHost(std::string_view input) {
    if (!input.empty() && input.front() == '[') {
        if (input.back() != ']' || input.size() < 2) return kBadIpv6;
        const auto pieces = parseIpv6(input.substr(1, input.size() - 2));
        if (!pieces) return kBadIpv6;
        return serializeIpv6(*pieces);
    }
    // Percent-decoding comes before the IDNA step, so "ex%61mple.com" is handled as example.com. A
    // decoded "%2F" still ends in a HostError, because bytes are checked after the conversion.
    const std::string domain = percentDecode(input);
    const std::optional<std::string> ascii = domainToAscii(domain);
    if (!ascii) return HostError{"invalid international domain name"};
    for (unsigned char c : *ascii)
        if (isForbiddenDomainByte(c)) return HostError{"invalid domain character"};
    // A numeric-looking last label commits the host to IPv4, so "1.2.3.999999999999" fails as an
    // invalid IPv4 address rather than passing as a domain.
    if (endsInNumber(*ascii)) return parseIpv4(*ascii);
    return *ascii;
}

}  // namespace ts::browser

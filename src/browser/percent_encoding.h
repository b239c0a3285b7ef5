// Percent-encoding as web addresses use it: which bytes each part of an
// address escapes, and decoding of "%XX" sequences.
#pragma once
#include <string>
#include <string_view>

namespace ts::browser {

enum class EncodeSet {
    C0Control,     // controls and every byte above 0x7E
    Fragment,
    Query,
    SpecialQuery,  // the query of an http or https address (also escapes ')
    Path,
    Userinfo,
};

// True when `byte` is escaped in the given set.
bool inEncodeSet(unsigned char byte, EncodeSet set);

// Appends `byte` to `out`, as "%XX" (upper-case hex) when the set escapes it.
void appendEncoded(std::string& out, unsigned char byte, EncodeSet set);

// "%XX" with two hex digits becomes that byte; every other byte stays.
std::string percentDecode(std::string_view text);

}  // namespace ts::browser

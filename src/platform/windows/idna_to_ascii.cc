// The system's own IDNA conversion. IdnToAscii without flags: no STD3 rules,
// unassigned code points refused.
#include "browser/idna_to_ascii.h"

#include <windows.h>

#include "platform/windows/win_text.h"

namespace ts::browser {
namespace {

std::optional<std::wstring> systemToAscii(const std::wstring& wide) {
    const int needed = IdnToAscii(0, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring ascii(static_cast<std::size_t>(needed), L'\0');
    const int length = IdnToAscii(0, wide.data(), static_cast<int>(wide.size()), ascii.data(), needed);
    if (length <= 0) return std::nullopt;
    ascii.resize(static_cast<std::size_t>(length));
    return ascii;
}

// Whether the system maps the deviation characters away (transitional
// processing, as IDNA2003 did): "faß" would then become "fass" and a
// joiner would vanish, each a different host than the one typed.
bool systemIsTransitional() {
    static const bool transitional = systemToAscii(L"\u00DF") == std::wstring(L"ss");
    return transitional;
}

bool hasDeviation(const std::wstring& name) {
    return name.find_first_of(L"\u00DF\u03C2\u200C\u200D") != std::wstring::npos;
}

}  // namespace

std::optional<std::string> idnaToAscii(std::string_view domain) {
    const std::wstring wide = win::toWide(domain);
    if (wide.empty()) return std::nullopt;
    // Rather no host than another one.
    if (hasDeviation(wide) && systemIsTransitional()) return std::nullopt;
    const std::optional<std::wstring> ascii = systemToAscii(wide);
    if (!ascii) return std::nullopt;
    std::string out;
    for (wchar_t c : *ascii) {
        if (c >= 0x80) return std::nullopt;
        out += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    }
    return out;
}

}  // namespace ts::browser

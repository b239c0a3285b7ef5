// Code page 932 through the system's own table, which is what Windows writes.
#include "storage/shift_jis.h"

#include "platform/windows/win_text.h"

namespace ts {

std::optional<std::string> decodeShiftJis(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS: a sequence that is no character fails the whole text.
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, utf16.data(), n);
    return win::toUtf8(utf16);
}

}  // namespace ts

/*
 * Decodes code page 932 bytes to UTF-8 through ICU in two passes. First bytes go to UTF-16 with a
 * converter that stops at the first unmappable sequence, then UTF-16 goes to UTF-8 sized by a
 * preflight call.
 */
#include "storage/shift_jis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

namespace ts {

std::optional<std::string> decodeShiftJis(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> cp932(ucnv_open("windows-31j", &status), ucnv_close);
    if (U_FAILURE(status)) return std::nullopt;
    // Stop at the first sequence that is no character instead of substituting it.
    ucnv_setToUCallBack(cp932.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Each character, one byte or two, yields one UTF-16 unit, so units never exceed bytes; the
    // extra slot is for the terminator.
    std::vector<UChar> utf16(bytes.size() + 1);
    const int32_t units = ucnv_toUChars(cp932.get(), utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    int32_t length = 0;
    // ICU calls return at once when status already holds a failure, so status is reset before each
    // pass. The preflight reports overflow by design, which is why that error is let through.
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, utf16.data(), units, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, utf16.data(), units, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

}  // namespace ts

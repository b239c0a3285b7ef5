/*
 * Converts a UTF-8 host name to ASCII with one shared ICU UTS #46 converter. The converter is
 * opened on first use with bidi and CONTEXTJ checks and nontransitional processing. When opening
 * it fails, every call gives nothing.
 */
#include "browser/idna_to_ascii.h"

#include <unicode/uidna.h>

#include <algorithm>

namespace ts::browser {
namespace {

// Errors UTS #46 reports that the web's host rules do not count.
constexpr uint32_t kIgnored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
                              UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

const UIDNA* converter() {
    static const UIDNA* idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UIDNA* made = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                                UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                            &status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return idna;
}

}  // namespace

std::optional<std::string> idnaToAscii(std::string_view domain) {
    const UIDNA* idna = converter();
    if (!idna) return std::nullopt;
    // The first buffer holds four bytes per input byte plus 16, and at least 64: a 10-byte name
    // gets 64 and a 20-byte name 96. On overflow, the second attempt takes the length ICU asked
    // for plus one.
    std::string out(std::max<std::size_t>(domain.size() * 4 + 16, 64), '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                                                      out.data(), static_cast<int32_t>(out.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(length + 1, '\0');
            continue;
        }
        // Empty-label, length and hyphen errors are let through; any other error, or an empty
        // result, gives nothing.
        if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0 || length <= 0) return std::nullopt;
        out.resize(length);
        return out;
    }
    return std::nullopt;
}

}  // namespace ts::browser

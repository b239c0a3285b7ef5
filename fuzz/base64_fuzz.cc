// Strict base64: a text is taken only in its one canonical form, and any
// bytes survive encoding and decoding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = ts::base64Decode(bytes); decoded && ts::base64Encode(*decoded) != bytes)
        __builtin_trap();
    const std::string encoded = ts::base64Encode(bytes);
    if (encoded.size() != (size + 2) / 3 * 4 || ts::base64Decode(encoded) != bytes) __builtin_trap();
    return 0;
}

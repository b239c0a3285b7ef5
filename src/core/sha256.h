// SHA-256 (FIPS 180-4) of a run of bytes, as lowercase hexadecimal: how a
// save names the file content it expects to replace.
#pragma once
#include <string>
#include <string_view>

namespace ts {

std::string sha256Hex(std::string_view bytes);

}  // namespace ts

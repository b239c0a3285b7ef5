// The names of the temporary files that atomic writes use: hidden, beside the
// target, ".{target name}.{eight of a-z0-9}.tmp". The target name is cut to
// its first 100 bytes so that a long one cannot push past the file-name limit.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ts {

inline constexpr std::size_t kTempNameTargetBytes = 100;
inline constexpr std::size_t kTempNameSuffixLength = 8;

// A fresh temporary name for a file called `targetName` (random suffix).
std::string makeTempName(std::string_view targetName);

// The (possibly cut) target name inside a temporary name, or nothing when
// `name` does not follow the pattern exactly.
std::optional<std::string_view> tempNameTarget(std::string_view name);

}  // namespace ts

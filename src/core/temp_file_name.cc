/*
 * Builds and parses the hidden temporary names written beside a target. makeTempName joins a dot,
 * the target cut to kTempNameTargetBytes, a dot, a random suffix drawn from kAlphabet and ".tmp".
 * tempNameTarget checks a name against exactly that shape and hands back the target part.
 */
#include "core/temp_file_name.h"

#include <unistd.h>

#include <cstdint>
#include <random>

namespace ts {
namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kEnd = ".tmp";

std::string_view cut(std::string_view targetName) { return targetName.substr(0, kTempNameTargetBytes); }

}  // namespace

std::string makeTempName(std::string_view targetName) {
    // One engine per thread, so concurrent callers share no state. The process id fills the seed's
    // upper 32 bits, above the 32 bits random_device supplies.
    thread_local std::mt19937_64 engine{std::random_device{}() ^ (std::uint64_t(::getpid()) << 32)};
    std::string suffix;
    for (std::size_t i = 0; i < kTempNameSuffixLength; ++i) suffix += kAlphabet[engine() % kAlphabet.size()];
    return "." + std::string(cut(targetName)) + "." + suffix + std::string(kEnd);
}

std::optional<std::string_view> tempNameTarget(std::string_view name) {
    // "." target "." suffix ".tmp", with a target of at least one byte.
    constexpr std::size_t kFixed = 1 + 1 + kTempNameSuffixLength + kEnd.size();
    if (name.size() <= kFixed || name.front() != '.' || !name.ends_with(kEnd)) return std::nullopt;
    const std::string_view suffix = name.substr(name.size() - kEnd.size() - kTempNameSuffixLength, kTempNameSuffixLength);
    if (suffix.find_first_not_of(kAlphabet) != std::string_view::npos) return std::nullopt;
    if (name[name.size() - kEnd.size() - kTempNameSuffixLength - 1] != '.') return std::nullopt;
    // kFixed is 1+1+8+4 = 14, so ".a.abcdefgh.tmp" (15 bytes) yields substr(1, 1), the target "a".
    const std::string_view target = name.substr(1, name.size() - kFixed);
    if (target.size() > kTempNameTargetBytes) return std::nullopt;
    return target;
}

}  // namespace ts

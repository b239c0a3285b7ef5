#include "storage/base_dir.h"

#include <cstdlib>

namespace ts {
namespace {

// $VARIABLE/Tessarindo when the variable is set and absolute, else
// $HOME/{underHome}/Tessarindo, else `fallback` (relative).
std::filesystem::path xdgFolder(const char* variable, const char* underHome, const char* fallback) {
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') return std::filesystem::path(set) / "Tessarindo";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::filesystem::path(home) / underHome / "Tessarindo";
    return fallback;
}

}  // namespace

std::filesystem::path defaultBaseDir() { return xdgFolder("XDG_DATA_HOME", ".local/share", "Tessarindo"); }

std::filesystem::path defaultStateDir() { return xdgFolder("XDG_STATE_HOME", ".local/state", "Tessarindo-state"); }

}  // namespace ts

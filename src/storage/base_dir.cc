#include "storage/base_dir.h"

#include <cstdlib>

namespace ts {

std::filesystem::path defaultBaseDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::filesystem::path(dataHome) / "Tessarindo";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/share/Tessarindo";
    return "Tessarindo";
}

std::filesystem::path defaultStateDir() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    if (stateHome && stateHome[0] == '/') return std::filesystem::path(stateHome) / "Tessarindo";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/state/Tessarindo";
    return "Tessarindo-state";
}

}  // namespace ts

// The base directory: where config.yaml lives, and the data directory unless
// config.yaml moves it. It is the user's data folder (XDG data home) plus
// "/Tessarindo".
#pragma once
#include <filesystem>

namespace ts {

// $XDG_DATA_HOME/Tessarindo when that variable is set and absolute, else
// $HOME/.local/share/Tessarindo; the relative path "Tessarindo" when neither
// yields anything.
std::filesystem::path defaultBaseDir();

}  // namespace ts

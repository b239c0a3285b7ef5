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

// Where the program keeps what is not the user's data but must outlive a run
// (text that could not be saved): $XDG_STATE_HOME/Tessarindo when that
// variable is set and absolute, else $HOME/.local/state/Tessarindo. Outside
// the data folder, so a full or read-only data folder does not stop it.
std::filesystem::path defaultStateDir();

}  // namespace ts

// The base directory on Windows: the roaming application-data known folder
// (%APPDATA%) plus "Tessarindo".
#include "storage/base_dir.h"

#include <shlobj.h>

namespace ts {

std::filesystem::path defaultBaseDir() {
    wchar_t* folder = nullptr;
    std::filesystem::path base = L"Tessarindo";
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK && folder[0] != L'\0')
        base = std::filesystem::path(folder) / L"Tessarindo";
    CoTaskMemFree(folder);
    return base;
}

}  // namespace ts

// The base directory on Windows: the roaming application-data known folder
// (%APPDATA%) plus "Tessarindo"; the state directory is in the local one
// (%LOCALAPPDATA%), which does not travel with a roaming profile.
#include "storage/base_dir.h"

#include <shlobj.h>

namespace ts {
namespace {

std::filesystem::path knownFolder(REFKNOWNFOLDERID id, const wchar_t* fallback) {
    wchar_t* folder = nullptr;
    std::filesystem::path path = fallback;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK && folder[0] != L'\0')
        path = std::filesystem::path(folder) / L"Tessarindo";
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::filesystem::path defaultBaseDir() { return knownFolder(FOLDERID_RoamingAppData, L"Tessarindo"); }

std::filesystem::path defaultStateDir() { return knownFolder(FOLDERID_LocalAppData, L"Tessarindo-state"); }

}  // namespace ts

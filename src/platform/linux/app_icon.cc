/*
 * Finds the program's icon file: first in the install tree next to the running executable, then at
 * the build-time source icon path, else returns an empty path.
 */
#include "platform/app_icon.h"

#include <system_error>

namespace ts {

std::filesystem::path appIconPath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For an executable at /usr/bin/prog, the parent of its parent is /usr, so the icon is
        // looked for under /usr/share/icons/hicolor.
        auto installed = exe.parent_path().parent_path() / "share/icons/hicolor/256x256/apps/tessarindo.png";
        if (std::filesystem::exists(installed, ec)) return installed;
    }
    std::filesystem::path built = TESSARINDO_SOURCE_ICON;
    if (std::filesystem::exists(built, ec)) return built;
    return {};
}

}  // namespace ts

#include "platform/linux/gio_folder_opener.h"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "core/command_error.h"

namespace ts {

void GioFolderOpener::open(const std::filesystem::path& folder) {
    // A file URI built by GIO: the path is data, never a command line.
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(g_file_new_for_path(folder.c_str()), g_object_unref);
    std::unique_ptr<char, decltype(&g_free)> uri(g_file_get_uri(file.get()), g_free);
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.get(), nullptr, &error)) return;
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw CommandError("フォルダを開けませんでした: " + message);
}

}  // namespace ts

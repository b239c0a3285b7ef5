// Opens a folder with the desktop's default handler for folders
// (inode/directory), as GIO finds it from the XDG application entries.
#pragma once
#include "platform/folder_opener.h"

namespace ts {

class GioFolderOpener : public FolderOpener {
public:
    void open(const std::filesystem::path& folder) override;
};

}  // namespace ts

// Shows a folder to the user in the desktop's file manager.
//
// Threading: UI thread.
#pragma once
#include <filesystem>

namespace ts {

class FolderOpener {
public:
    virtual ~FolderOpener() = default;
    // Hands the folder to the desktop's handler for folders and returns; throws
    // CommandError with the desktop's description when there is none or it fails.
    virtual void open(const std::filesystem::path& folder) = 0;
};

}  // namespace ts

// Folder opener for tests: records each folder, or refuses with `failure`.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/command_error.h"
#include "platform/folder_opener.h"

namespace ts {

class FakeFolderOpener : public FolderOpener {
public:
    std::optional<std::string> failure;
    std::vector<std::filesystem::path> opened;

    void open(const std::filesystem::path& folder) override {
        if (failure) throw CommandError(*failure);
        opened.push_back(folder);
    }
};

}  // namespace ts

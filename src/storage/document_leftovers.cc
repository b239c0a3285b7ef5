#include "storage/document_leftovers.h"

#include <exception>

#include "core/temp_leftovers.h"
#include "storage/data_dir.h"
#include "storage/memo_pages.h"

namespace ts {
namespace fs = std::filesystem;

void removeDocumentLeftovers(const fs::path& baseDir) {
    removeTempLeftovers(baseDir / "config.yaml");
    fs::path data;
    try {
        data = resolveDataDir(baseDir);
    } catch (const std::exception&) {
        return;  // the next command reports what is wrong with config.yaml
    }
    removeTempLeftovers(data / "tasks.yaml");
    removeTempLeftovers(data / "ai" / "sessions.yaml");
    // Page files as save_board names them, and the index.
    removeTempLeftoversIn(data / "boards", [](std::string_view name) {
        if (name == "index.yaml") return true;
        const auto id = pageIdFromFileName(name);
        return id && name == pageFileName(*id);
    });
}

}  // namespace ts

#include "storage/storage_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "storage/data_dir.h"
#include "storage/document_file.h"
#include "storage/file_ops.h"
#include "storage/memo_pages.h"
#include "storage/path_text.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

using BaseDir = std::function<fs::path()>;

// The folders every document command needs, made before any file is touched.
StorageDirs prepare(const BaseDir& baseDir) {
    StorageDirs dirs = StorageDirs::resolve(baseDir);
    createDirectories(dirs.data / "boards");
    createDirectories(dirs.data / "ai");
    createDirectories(dirs.base);
    return dirs;
}

struct YamlDocument {
    const char* noun;  // load_{noun} and save_{noun}
    const char* argument;
    fs::path (*file)(const StorageDirs&);
    Json whenMissing;
};

const YamlDocument kDocuments[] = {
    {"tasks", "tasks", [](const StorageDirs& d) { return d.data / "tasks.yaml"; }, Json::array()},
    {"config", "config", [](const StorageDirs& d) { return d.base / "config.yaml"; }, Json::object()},
    {"memo_index", "index", [](const StorageDirs& d) { return d.data / "boards" / "index.yaml"; }, nullptr},
    {"ai_sessions", "sessions", [](const StorageDirs& d) { return d.data / "ai" / "sessions.yaml"; }, Json::array()},
};

void deletePage(const fs::path& file) {
    if (!pathExists(file)) return;
    if (::unlink(file.c_str()) != 0) throwOsError(errno);
}

}  // namespace

void registerStorageCommands(CommandRegistry& registry, BaseDir baseDir) {
    registry.add({"load_boards", {}, Runs::UI, [baseDir](const Args&) {
                      return loadPages(prepare(baseDir).data / "boards");
                  }});
    registry.add({"save_board", {{"id", ArgType::Id}, {"content", ArgType::String}}, Runs::UI,
                  [baseDir](const Args& a) {
                      const fs::path file = prepare(baseDir).data / "boards" / pageFileName(a.id("id"));
                      writeFileAtomic(file, a.str("content"));
                      return Json();
                  }});
    registry.add({"convert_page_encoding", {{"id", ArgType::Id}}, Runs::UI, [baseDir](const Args& a) {
                      const fs::path data = prepare(baseDir).data;
                      return Json(convertPageToUtf8(data / "boards", data / "photos" / "_deleted", a.id("id")));
                  }});
    registry.add({"delete_board", {{"id", ArgType::Id}}, Runs::UI, [baseDir](const Args& a) {
                      deletePage(StorageDirs::resolve(baseDir).data / "boards" / pageFileName(a.id("id")));
                      return Json();
                  }});
    for (const YamlDocument& doc : kDocuments) {
        registry.add({std::string("load_") + doc.noun, {}, Runs::UI, [baseDir, doc](const Args&) {
                          return loadYamlDocument(doc.file(prepare(baseDir)), doc.whenMissing);
                      }});
        registry.add({std::string("save_") + doc.noun, {{doc.argument, ArgType::Any}}, Runs::UI,
                      [baseDir, doc](const Args& a) {
                          const StorageDirs dirs = prepare(baseDir);
                          saveYamlDocument(doc.file(dirs), a.value(doc.argument));
                          return Json();
                      }});
    }
    registry.add({"get_data_dir", {}, Runs::UI, [baseDir](const Args&) {
                      return Json(pathText(StorageDirs::resolve(baseDir).data));
                  }});
}

}  // namespace ts

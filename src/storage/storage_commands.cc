#include "storage/storage_commands.h"

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "storage/data_dir.h"
#include "storage/document_file.h"
#include "storage/file_ops.h"
#include "storage/memo_pages.h"
#include "storage/path_text.h"
#include "storage/unchanged_check.h"
#include "storage/yaml_document.h"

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
    removeFile(file);
}

// What the caller last read or wrote (unchanged_check.h); a page's is its text.
const ArgSpec kExpected{"expected", ArgType::Any, true};

// Writes `bytes` and tells `known` what the file now holds.
void writeKnown(KnownFiles* known, const fs::path& file, const std::string& bytes) {
    writeFileAtomic(file, bytes);
    if (known) known->wrote(file, bytes);
}

}  // namespace

void registerStorageCommands(CommandRegistry& registry, BaseDir baseDir, KnownFiles* known) {
    registry.add({"load_boards", {}, Runs::UI, [baseDir](const Args&) {
                      return loadPages(prepare(baseDir).data / "boards");
                  }});
    registry.add({"save_board", {{"id", ArgType::Id}, {"content", ArgType::String}, {"expected", ArgType::String, true}},
                  Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path file = pageFile(prepare(baseDir).data / "boards", a.id("id"));
                      if (a.has("expected")) requirePageUnchanged(file, a.str("expected"));
                      writeKnown(known, file, a.str("content"));
                      return Json();
                  }});
    registry.add({"convert_page_encoding", {{"id", ArgType::Id}}, Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path boards = prepare(baseDir).data / "boards";
                      std::string text = convertPageToUtf8(boards, boards.parent_path() / "photos" / "_deleted", a.id("id"));
                      if (known) known->wrote(pageFile(boards, a.id("id")), text);
                      return Json(std::move(text));
                  }});
    registry.add({"delete_board", {{"id", ArgType::Id}}, Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path file = pageFile(StorageDirs::resolve(baseDir).data / "boards", a.id("id"));
                      deletePage(file);
                      if (known) known->removed(file);
                      return Json();
                  }});
    for (const YamlDocument& doc : kDocuments) {
        registry.add({std::string("load_") + doc.noun, {}, Runs::UI, [baseDir, doc](const Args&) {
                          return loadYamlDocument(doc.file(prepare(baseDir)), doc.whenMissing);
                      }});
        registry.add({std::string("save_") + doc.noun, {{doc.argument, ArgType::Any}, kExpected}, Runs::UI,
                      [baseDir, doc, known](const Args& a) {
                          const fs::path file = doc.file(prepare(baseDir));
                          if (a.has("expected")) requireDocumentUnchanged(file, doc.whenMissing, a.value("expected"));
                          writeKnown(known, file, toYaml(a.value(doc.argument)));
                          return Json();
                      }});
    }
    registry.add({"get_data_dir", {}, Runs::UI, [baseDir](const Args&) {
                      return Json(pathText(StorageDirs::resolve(baseDir).data));
                  }});
}

}  // namespace ts

/*
 * Registers the document commands on a CommandRegistry, and every handler resolves its folders
 * afresh per call. Loads and saves go through prepare so the folders exist first, while deletions,
 * trashing and get_data_dir only resolve them. Saves use one helper that either writes
 * unconditionally or checks the caller's hash. `known` hears of a write or removal only after it
 * succeeded, since a throw leaves the lambda first. Removed pages and index copies go to the photo
 * trash folder under the data folder.
 */
#include "storage/storage_commands.h"

#include "core/atomic_file.h"
#include "core/command_error.h"
#include "core/sha256.h"
#include "storage/data_dir.h"
#include "storage/document_file.h"
#include "storage/file_ops.h"
#include "storage/memo_pages.h"
#include "storage/path_text.h"
#include "storage/sync_conflict_name.h"
#include "storage/trash.h"
#include "storage/unchanged_check.h"
#include "storage/yaml_document.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

using BaseDir = std::function<fs::path()>;

// The folders every document command needs, made before any file is touched.
StorageDirs prepare(const BaseDir& baseDir) {
    // Resolves first, then creates boards, ai and the base folder; a failure throws before any
    // document is read or written.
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
    // What a load answers when the file does not exist; memo_index falls back to JSON null.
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

// The hash of the bytes the caller last read or wrote (unchanged_check.h).
const ArgSpec kExpectedHash{"expectedHash", ArgType::String, true};
// A load asked for `withHash` answers {value, hash}: the value as before, and
// the hash a save names as what it expects.
const ArgSpec kWithHash{"withHash", ArgType::Any, true};
// Only a JSON true counts; a string "true" or a number does not.
bool withHash(const Args& a) { return a.value("withHash") == true; }

// Writes, checked when the caller names what it expects; answers the new content's hash.
std::string save(const fs::path& file, std::string_view bytes, const Args& a) {
    // With a hash, the checked write decides and answers the hash. Without one, the file is
    // replaced unconditionally and the hash is taken from the bytes just written.
    if (a.has("expectedHash")) return writeIfHashMatches(file, bytes, a.str("expectedHash"));
    writeFileAtomic(file, bytes);
    return sha256Hex(bytes);
}

bool isIndexCopy(const std::string& name) {
    // A slash or NUL could let the name leave the boards folder, so such names are refused before
    // parsing.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
    const auto copy = conflictCopyOf(name);
    // Only a copy whose original, after every conflict mark is taken off, is exactly "index.yaml".
    return copy && copy->original == "index.yaml";
}

constexpr const char* kNotIndexCopy = "索引の競合コピーではありません";

}  // namespace

void registerStorageCommands(CommandRegistry& registry, BaseDir baseDir, KnownFiles* known) {
    registry.add({"load_boards", {}, Runs::UI, [baseDir](const Args&) {
                      return loadPages(prepare(baseDir).data / "boards");
                  }});
    registry.add({"save_board", {{"id", ArgType::Id}, {"content", ArgType::String}, kExpectedHash},
                  Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path file = pageFile(prepare(baseDir).data / "boards", a.id("id"));
                      std::string hash = save(file, a.str("content"), a);
                      // Reached only when save did not throw, so `known` never records a write
                      // that failed.
                      if (known) known->wrote(file, a.str("content"));
                      return Json(std::move(hash));
                  }});
    registry.add({"convert_page_encoding", {{"id", ArgType::Id}, kWithHash}, Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path boards = prepare(baseDir).data / "boards";
                      // boards.parent_path() is the data folder, so the trash handed over is
                      // data/photos/_deleted.
                      std::string text = convertPageToUtf8(boards, boards.parent_path() / "photos" / "_deleted", a.id("id"));
                      if (known) known->wrote(pageFile(boards, a.id("id")), text);
                      // With a hash, the text comes under "text", not under "value" as the loads
                      // answer it.
                      if (withHash(a)) return Json{{"text", text}, {"hash", sha256Hex(text)}};
                      return Json(std::move(text));
                  }});
    registry.add({"delete_board", {{"id", ArgType::Id}}, Runs::UI, [baseDir, known](const Args& a) {
                      // Resolves without prepare, so nothing is created just to delete a page; a
                      // missing page is not an error.
                      const fs::path file = pageFile(StorageDirs::resolve(baseDir).data / "boards", a.id("id"));
                      deletePage(file);
                      if (known) known->removed(file);
                      return Json();
                  }});
    for (const YamlDocument& doc : kDocuments) {
        // `doc` is captured by value, so each lambda keeps its own entry of kDocuments.
        registry.add({std::string("load_") + doc.noun, {kWithHash}, Runs::UI, [baseDir, doc](const Args& a) {
                          ReadDocument read = readYamlDocument(doc.file(prepare(baseDir)), doc.whenMissing);
                          if (!withHash(a)) return std::move(read.value);
                          return Json{{"value", std::move(read.value)}, {"hash", std::move(read.hash)}};
                      }});
        registry.add({std::string("save_") + doc.noun, {{doc.argument, ArgType::Any}, kExpectedHash}, Runs::UI,
                      [baseDir, doc, known](const Args& a) {
                          const fs::path file = doc.file(prepare(baseDir));
                          // The hash and `known` both see the YAML text, not the JSON argument.
                          const std::string yaml = toYaml(a.value(doc.argument));
                          std::string hash = save(file, yaml, a);
                          if (known) known->wrote(file, yaml);
                          return Json(std::move(hash));
                      }});
    }
    // A page whose text lives on elsewhere (a conflict copy merged into its
    // page) goes to the trash folder rather than away.
    registry.add({"trash_board", {{"id", ArgType::Id}}, Runs::UI, [baseDir, known](const Args& a) {
                      const fs::path data = StorageDirs::resolve(baseDir).data;
                      const fs::path file = pageFile(data / "boards", a.id("id"));
                      if (!pathExists(file)) return Json();
                      // The page's file name is its trash name; when that is taken it becomes
                      // "1-board-6.md" and so on.
                      moveToTrash(file, data / "photos" / "_deleted", file.filename().string());
                      if (known) known->removed(file);
                      return Json();
                  }});
    registry.add({"load_index_copies", {}, Runs::UI, [baseDir](const Args&) {
                      const fs::path boards = prepare(baseDir).data / "boards";
                      Json out = Json::array();
                      for (const DirEntry& entry : listFolder(boards)) {
                          // Folders and files that are not index conflict copies are skipped; each
                          // copy's index is read with null as the fallback.
                          if (!entry.regularFile || !isIndexCopy(entry.name)) continue;
                          try {
                              out.push_back({{"name", entry.name}, {"index", loadYamlDocument(boards / entry.name, nullptr)}});
                          } catch (const CommandError&) {
                              // Unreadable or not YAML: left where it is for the user.
                          }
                      }
                      return out;
                  }});
    registry.add({"trash_index_copy", {{"name", ArgType::String}}, Runs::UI, [baseDir](const Args& a) {
                      // Only a conflict copy of the index, named as load_index_copies named it.
                      if (!isIndexCopy(a.str("name"))) throw CommandError(kNotIndexCopy);
                      const fs::path data = StorageDirs::resolve(baseDir).data;
                      const fs::path file = data / "boards" / a.str("name");
                      if (pathExists(file)) moveToTrash(file, data / "photos" / "_deleted", a.str("name"));
                      return Json();
                  }});
    registry.add({"get_data_dir", {}, Runs::UI, [baseDir](const Args&) {
                      return Json(pathText(StorageDirs::resolve(baseDir).data));
                  }});
}

}  // namespace ts

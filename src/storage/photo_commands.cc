/*
 * Registers the photo commands. Each command is a lambda that captures the base-directory getter
 * and builds a fresh PhotoLibrary over the data directory resolved at that call. Names, extensions
 * and image data are checked before the library touches the disk. Names go back to the document as
 * text, and image bytes as base64. read_image_file reads an outside file by its path without the
 * library.
 */
#include "storage/photo_commands.h"

#include "core/base64.h"
#include "core/command_error.h"
#include "core/utf8.h"
#include "storage/data_dir.h"
#include "storage/file_ops.h"
#include "storage/path_text.h"
#include "storage/photo_library.h"
#include "storage/photo_names.h"

namespace ts {
namespace fs = std::filesystem;
namespace {

using BaseDir = std::function<fs::path()>;

// StorageDirs::resolve reads config.yaml again on every call.
PhotoLibrary libraryFor(const BaseDir& baseDir) { return PhotoLibrary(StorageDirs::resolve(baseDir).data); }

// Checked before anything on disk is touched.
const std::string& photoName(const Args& a) {
    // This runs before any path is built from the name.
    const std::string& name = a.str("name");
    if (!isValidPhotoName(name)) throw CommandError("写真のファイル名が不正です");
    return name;
}

void requireImageSize(std::size_t size) {
    // Empty and oversized images are both rejected; kMaxPhotoBytes is the one limit for saved
    // images and for images read from a path.
    if (size == 0) throw CommandError("画像が空です");
    if (size > kMaxPhotoBytes) throw CommandError("画像が大きすぎます");
}

Json readImageFile(const std::string& path) {
    const auto ext = pathExtension(path);
    // The extension is lowered before the lookup, so "PNG" and "png" pass alike; this happens
    // before the file is opened.
    if (!ext || !isPhotoExtension(lowerAscii(*ext))) throw CommandError("対応していない画像形式です");
    std::string bytes;
    try {
        requireNoNul(path);
        // readFile stops after kMaxPhotoBytes, so an oversized file comes back longer than the
        // limit and fails requireImageSize below, without being read whole.
        bytes = readFile(pathFromUtf8(path), kMaxPhotoBytes);
    } catch (const CommandError& e) {
        // Read failures, the NUL check included, are wrapped with a prefix in front of the
        // original message.
        throw CommandError(std::string("画像を読み込めませんでした: ") + e.what());
    }
    requireImageSize(bytes.size());
    // The media type is chosen from the lowered extension.
    return {{"data", base64Encode(bytes)}, {"mime", mediaTypeFor(lowerAscii(*ext))}};
}

}  // namespace

void registerPhotoCommands(CommandRegistry& registry, BaseDir baseDir) {
    const ArgSpec memoId{"memoId", ArgType::Id};
    registry.add({"photos_root", {}, Runs::UI, [baseDir](const Args&) {
                      const PhotoLibrary library = libraryFor(baseDir);
                      // The root is created so that the path handed back exists.
                      createDirectories(library.root());
                      return Json(pathText(library.root()));
                  }});
    registry.add({"list_photos", {memoId}, Runs::UI, [baseDir](const Args& a) {
                      Json names = Json::array();
                      for (const std::string& name : libraryFor(baseDir).list(a.id("memoId")))
                          names.push_back(decodeUtf8Lossy(name));
                      return names;
                  }});
    registry.add({"photo_paths", {memoId}, Runs::UI, [baseDir](const Args& a) {
                      const PhotoLibrary library = libraryFor(baseDir);
                      const fs::path folder = library.pageFolder(a.id("memoId"));
                      Json paths = Json::array();
                      for (const std::string& name : library.list(a.id("memoId"))) paths.push_back(pathText(folder / name));
                      return paths;
                  }});
    registry.add({"load_photo", {memoId, {"name", ArgType::String}}, Runs::UI, [baseDir](const Args& a) {
                      const std::string& name = photoName(a);
                      return Json(base64Encode(libraryFor(baseDir).load(a.id("memoId"), name)));
                  }});
    registry.add({"save_photo", {memoId, {"data", ArgType::String}, {"ext", ArgType::String}}, Runs::UI,
                  [baseDir](const Args& a) {
                      // The extension is lowered before the check and before it becomes part of
                      // the file name, so "JPG" is saved as ".jpg".
                      const std::string ext = lowerAscii(a.str("ext"));
                      if (!isPhotoExtension(ext)) throw CommandError("対応していない画像形式です: " + ext);
                      const auto bytes = base64Decode(a.str("data"));
                      // Input that does not decode as base64 gives no bytes and is rejected here.
                      if (!bytes) throw CommandError("画像を読み取れませんでした");
                      requireImageSize(bytes->size());
                      // The answer is the file name the library chose.
                      return Json(libraryFor(baseDir).save(a.id("memoId"), *bytes, ext));
                  }});
    registry.add({"delete_photo", {memoId, {"name", ArgType::String}}, Runs::UI, [baseDir](const Args& a) {
                      const std::string& name = photoName(a);
                      libraryFor(baseDir).remove(a.id("memoId"), name);
                      return Json();
                  }});
    registry.add({"delete_memo_photos", {memoId}, Runs::UI, [baseDir](const Args& a) {
                      libraryFor(baseDir).removeAll(a.id("memoId"));
                      return Json();
                  }});
    registry.add({"read_image_file", {{"path", ArgType::String}}, Runs::UI,
                  [](const Args& a) { return readImageFile(a.str("path")); }});
}

}  // namespace ts

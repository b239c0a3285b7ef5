// The document's packing and serving path without a display: the pack tool
// on a real folder, the catalog reading it back, and the media types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "shell/asset_catalog.h"
#include "shell/document_origin.h"
#include "shell/media_type.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace ts::shell;

namespace {

using ts::test::TempDir;
// Local names for the support helpers that write and read whole files.
constexpr auto writeFile = ts::test::writeBytes;
constexpr auto readFile = ts::test::readBytes;

}  // namespace

TEST(AssetPack, PackToolOutputReadsBackByteForByte) {
    TempDir dir;
    // Seeding mt19937 with 7 gives the same 70000 bytes on every run, and random bytes leave
    // compression nothing to gain, as with a real WOFF2 font.
    std::string font(70000, '\0');
    std::mt19937 random(7);
    for (char& c : font) c = static_cast<char>(random());  // incompressible, like WOFF2
    const std::pair<std::string, std::string> files[] = {
        {"index.html", "<!doctype html><html lang=\"ja\"><title>Tessarindo</title>日本語</html>"},
        {"assets/index-3f2a.js", std::string(50000, 'x') + "console.log('ok')"},
        {"assets/noto-sans-jp-0-500-normal.woff2", font},
        {"assets/empty.css", ""},
    };
    for (const auto& [name, data] : files) writeFile(dir.path() / "dist" / name, data);

    const fs::path pack = dir.path() / "out.pack";
    // TS_PACK_TOOL is a build-time macro naming the pack tool. It packs the dist folder into
    // out.pack and must exit with status 0.
    const std::string command = std::string(TS_PACK_TOOL) + " " + (dir.path() / "dist").string() + " " + pack.string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string bytes = readFile(pack);
    AssetCatalog catalog(bytes);
    // Every file must come back byte for byte, including the zero-length CSS and the UTF-8 HTML.
    for (const auto& [name, data] : files) EXPECT_EQ(catalog.read("/" + name), data) << name;
    EXPECT_FALSE(catalog.read("/missing.js"));
    EXPECT_FALSE(catalog.read("index.html"));  // paths are absolute
    EXPECT_FALSE(catalog.read("/assets"));     // folders are not files
    // Worked bound: the font alone is 70000 bytes and the script is 50017 bytes. A pack under
    // 71000 bytes therefore only fits if the repetitive script text was compressed.
    EXPECT_LT(bytes.size(), font.size() + 1000) << "text is stored compressed";

    // A pack cut short is refused rather than read past its end.
    EXPECT_THROW(AssetCatalog(std::string_view(bytes).substr(0, 40)), AssetPackError);
    EXPECT_THROW(AssetCatalog("not a pack"), AssetPackError);
}

TEST(MediaType, ByExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-3f2a.js", "text/javascript; charset=utf-8"},
        {"/assets/index-3f2a.CSS", "text/css; charset=utf-8"},
        {"/assets/noto-sans-jp-0-500-normal-eI3E.woff2", "font/woff2"},
        {"/assets/icon.svg", "image/svg+xml"},
        {"/assets/photo.jpeg", "image/jpeg"},
        {"/assets/README", "application/octet-stream"},
        {"/assets.d/README", "application/octet-stream"},
    };
    // Extensions match in any case (.CSS). A dot in a folder name (assets.d) is not an extension,
    // and no extension gives application/octet-stream.
    for (const auto& [path, type] : cases) EXPECT_EQ(mediaTypeFor(path), type) << path;
}

TEST(DocumentOrigin, OwnsOnlyItsOwnOrigin) {
    const DocumentOrigin origin{"tessarindo://app", "tessarindo://app/index.html"};
    const std::pair<const char*, bool> cases[] = {
        {"tessarindo://app/index.html", true},
        {"tessarindo://app", true},
        {"tessarindo://app/?x=1", true},
        {"tessarindo://app.example/index.html", false},
        {"tessarindo://app:81/index.html", false},
        {"tessarindo://application/", false},
        {"http://127.0.0.1:1420/", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, owned] : cases) EXPECT_EQ(origin.owns(uri), owned) << uri;
}

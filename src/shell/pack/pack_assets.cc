// Build tool: packs every file under a folder, Brotli-compressed, into one
// asset pack (see shell/asset_pack.h) that the executable embeds.
//
//   tessarindo-pack SOURCE_DIR OUTPUT_FILE
//
// The output is left untouched when its content would not change, so an
// unchanged document does not relink the program.
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "shell/asset_pack.h"

namespace fs = std::filesystem;
using ts::shell::AssetToPack;

namespace {

// Reads the whole file as bytes. It throws when the file cannot be opened, which main turns into
// exit status 1.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Formats that are compressed already gain nothing from the slowest setting.
int qualityFor(const fs::path& path) {
    // The extension match is case-sensitive, so ".PNG" still gets the maximum quality.
    static const char* const kCompressed[] = {".woff2", ".woff", ".png", ".jpg", ".jpeg", ".webp", ".gif"};
    const std::string ext = path.extension().string();
    for (const char* c : kCompressed)
        if (ext == c) return 2;
    return BROTLI_MAX_QUALITY;
}

std::string compress(const std::string& data, int quality) {
    // The buffer is sized to the encoder's worst-case bound. `size` goes in as that capacity and
    // comes back as the bytes written, which the resize then keeps.
    std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                               reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("brotli compression failed");
    out.resize(size);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tessarindo-pack SOURCE_DIR OUTPUT_FILE\n";
        return 2;
    }
    try {
        const fs::path source = argv[1];
        const fs::path output = argv[2];
        std::vector<fs::path> files;
        // Only regular files are packed; folders and other entries are skipped.
        for (const auto& entry : fs::recursive_directory_iterator(source))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Sorting makes the pack's order independent of directory iteration order. This keeps the
        // same input giving the same bytes, which the unchanged-output check below depends on.
        std::sort(files.begin(), files.end());

        std::vector<AssetToPack> assets;
        for (const auto& file : files) {
            const std::string data = readFile(file);
            // Each asset is named "/" plus its path relative to SOURCE_DIR with forward slashes,
            // so SOURCE_DIR/css/app.css becomes "/css/app.css". Each asset also stores its
            // uncompressed size.
            assets.push_back({"/" + fs::relative(file, source).generic_string(), compress(data, qualityFor(file)),
                              static_cast<std::uint32_t>(data.size())});
        }
        const std::string pack = ts::shell::writeAssetPack(assets);

        // An identical existing output is left alone, keeping its timestamp.
        if (fs::exists(output) && readFile(output) == pack) return 0;
        // Writing to OUTPUT_FILE.tmp and renaming means the output name never holds a half-written
        // pack.
        const fs::path temp = output.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
            // The stream's state after flush reports both open and write failures.
            if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
        }
        // Usage errors exit with 2, and any failure caught below exits with 1.
        fs::rename(temp, output);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tessarindo-pack: " << e.what() << "\n";
        return 1;
    }
}

// The layout of the packed document assets compiled into the executable: a
// small index of paths followed by the Brotli-compressed bodies.
//
//   "TSAP0001"  u32 count
//   count × { u32 pathLength, u32 offset, u32 compressedSize, u32 originalSize, path }
//   bodies (offsets count from the start of the pack)
//
// Numbers are little-endian. The pack tool writes it at build time; the
// asset catalog reads it in place at run time.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ts::shell {

struct PackedAsset {
    std::string path;             // "/index.html", "/assets/app.js"
    std::string_view compressed;  // Brotli stream, pointing into the pack
    std::uint32_t originalSize = 0;
};

struct AssetToPack {
    std::string path;
    std::string compressed;
    std::uint32_t originalSize = 0;
};

class AssetPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string writeAssetPack(const std::vector<AssetToPack>& assets);

// Throws AssetPackError when the pack is cut short or inconsistent.
std::vector<PackedAsset> readAssetPack(std::string_view pack);

}  // namespace ts::shell

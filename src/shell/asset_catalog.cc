/*
 * Builds a path-keyed map of the pack's entries once, then decompresses one entry into a fresh
 * string on each read.
 */
#include "shell/asset_catalog.h"

#include <brotli/decode.h>

namespace ts::shell {

AssetCatalog::AssetCatalog(std::string_view pack) {
    for (auto& asset : readAssetPack(pack)) {
        // The path is copied first because the key cannot come from the asset being moved; with
        // duplicate paths emplace keeps the first.
        std::string path = asset.path;
        assets_.emplace(std::move(path), std::move(asset));
    }
}

std::optional<std::string> AssetCatalog::read(const std::string& path) const {
    auto it = assets_.find(path);
    if (it == assets_.end()) return std::nullopt;
    const PackedAsset& asset = it->second;
    std::string out(asset.originalSize, '\0');
    std::size_t size = out.size();
    const auto result = BrotliDecoderDecompress(asset.compressed.size(),
                                                reinterpret_cast<const uint8_t*>(asset.compressed.data()), &size,
                                                reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.originalSize) return std::nullopt;
    return out;
}

}  // namespace ts::shell

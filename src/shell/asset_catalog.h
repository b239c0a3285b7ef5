// The document's files compiled into the program, looked up by their path
// ("/index.html", "/assets/index-3f2a.js") and decompressed on each read, so
// only the compressed copies stay in memory.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shell/asset_pack.h"

namespace ts::shell {

class AssetCatalog {
public:
    // Throws AssetPackError when the pack is malformed.
    explicit AssetCatalog(std::string_view pack);

    // The file's content, or nothing when no file has that path or its
    // stored copy does not decompress to the recorded size.
    std::optional<std::string> read(const std::string& path) const;

private:
    std::map<std::string, PackedAsset, std::less<>> assets_;
};

// The asset pack embedded in this executable (each executable links one).
std::string_view embeddedAssetPack();

}  // namespace ts::shell

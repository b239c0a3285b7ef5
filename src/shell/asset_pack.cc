/*
 * Writes and reads the asset pack: an 8-byte magic and a little-endian entry count, then per entry
 * four 32-bit fields (path length, body offset, compressed size, original size) and the path
 * bytes, then every compressed body in entry order. Offsets count from the start of the pack, and
 * Reader walks the index with bounds checks.
 */
#include "shell/asset_pack.h"

namespace ts::shell {
namespace {

constexpr std::string_view kMagic = "TSAP0001";

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    std::uint32_t u32() {
        std::string_view b = take(4);
        std::uint32_t v = 0;
        // Least significant byte first: bytes 01 02 00 00 read as 0x201.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
        return v;
    }
    std::string_view take(std::size_t n) {
        // Compared against what remains so pos_ plus n cannot overflow; a short pack throws
        // instead of reading past its end.
        if (data_.size() - pos_ < n) throw AssetPackError("asset pack is cut short");
        std::string_view b = data_.substr(pos_, n);
        pos_ += n;
        return b;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string writeAssetPack(const std::vector<AssetToPack>& assets) {
    // The index size fixes where the first body starts: two paths of 11 and 5 bytes give 12 + 27 +
    // 21 = 60.
    std::size_t indexSize = kMagic.size() + 4;
    for (const auto& a : assets) indexSize += 16 + a.path.size();

    std::string out(kMagic);
    putU32(out, static_cast<std::uint32_t>(assets.size()));
    std::size_t offset = indexSize;
    for (const auto& a : assets) {
        putU32(out, static_cast<std::uint32_t>(a.path.size()));
        putU32(out, static_cast<std::uint32_t>(offset));
        putU32(out, static_cast<std::uint32_t>(a.compressed.size()));
        putU32(out, a.originalSize);
        out += a.path;
        offset += a.compressed.size();
    }
    for (const auto& a : assets) out += a.compressed;
    return out;
}

std::vector<PackedAsset> readAssetPack(std::string_view pack) {
    Reader r(pack);
    if (r.take(kMagic.size()) != kMagic) throw AssetPackError("not an asset pack");
    const std::uint32_t count = r.u32();
    std::vector<PackedAsset> assets;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t pathLength = r.u32();
        const std::uint32_t offset = r.u32();
        const std::uint32_t size = r.u32();
        const std::uint32_t originalSize = r.u32();
        std::string path(r.take(pathLength));
        // Checked without adding offset and size, so large values cannot wrap past the test.
        if (offset > pack.size() || pack.size() - offset < size) throw AssetPackError("asset body out of range: " + path);
        assets.push_back({std::move(path), pack.substr(offset, size), originalSize});
    }
    return assets;
}

}  // namespace ts::shell

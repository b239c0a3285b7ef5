// Embeds one asset pack file, named at build time by TS_ASSET_PACK_FILE, into
// the executable's read-only data.
#include <cstddef>

#include "shell/asset_catalog.h"

#ifndef TS_ASSET_PACK_FILE
#error "TS_ASSET_PACK_FILE must name the asset pack to embed"
#endif

__asm__(".section .rodata\n"
        ".balign 16\n"
        "ts_asset_pack_begin:\n"
        ".incbin \"" TS_ASSET_PACK_FILE "\"\n"
        "ts_asset_pack_end:\n"
        ".previous\n");

extern "C" const char ts_asset_pack_begin[];
extern "C" const char ts_asset_pack_end[];

std::string_view ts::shell::embeddedAssetPack() {
    return {ts_asset_pack_begin, static_cast<std::size_t>(ts_asset_pack_end - ts_asset_pack_begin)};
}

# tessarindo_asset_pack(<target> <source dir> DEPENDS <files or stamps>...)
# Packs every file under <source dir> (Brotli-compressed) into an object
# library <target> that provides ts::shell::embeddedAssetPack(). Link exactly
# one such library into an executable.
function(tessarindo_asset_pack target source_dir)
  cmake_parse_arguments(PACK "" "" "DEPENDS" ${ARGN})
  set(pack_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.pack)
  set(blob_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_blob.cc)
  add_custom_command(
    OUTPUT ${pack_file}
    COMMAND tessarindo-pack ${source_dir} ${pack_file}
    DEPENDS tessarindo-pack ${PACK_DEPENDS}
    COMMENT "Packing ${source_dir}"
    VERBATIM)
  file(CONFIGURE OUTPUT ${blob_source} CONTENT
    "#define TS_ASSET_PACK_FILE \"${pack_file}\"\n#include \"shell/asset_blob.cc\"\n")
  add_library(${target} OBJECT ${blob_source} ${pack_file})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_source_files_properties(${blob_source} PROPERTIES OBJECT_DEPENDS ${pack_file})
endfunction()

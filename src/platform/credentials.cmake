# The OS credential store: the Secret Service through libsecret.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
add_library(tessarindo_credentials STATIC
  ${CMAKE_CURRENT_LIST_DIR}/linux/secret_service_store.cc
)
target_include_directories(tessarindo_credentials PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_credentials PUBLIC tessarindo_core PRIVATE PkgConfig::LIBSECRET)

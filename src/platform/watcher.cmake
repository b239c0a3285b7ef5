# The data-folder watcher on GIO's file monitors.
pkg_check_modules(TS_GIO REQUIRED IMPORTED_TARGET gio-2.0)

add_library(tessarindo_watcher STATIC ${CMAKE_CURRENT_LIST_DIR}/linux/gio_file_watcher.cc)
target_include_directories(tessarindo_watcher PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_watcher PUBLIC PkgConfig::TS_GIO)

# The third-party libraries of the Windows build, made inside the build
# folder: nlohmann-json is header-only and taken from the host; yaml-cpp is
# compiled from Debian's source package, GoogleTest from Debian's googletest
# sources. curl is not needed (WinHTTP), nor ICU (the system's code pages and
# IDN conversion).
set(deps ${CMAKE_BINARY_DIR}/_deps)

# Only nlohmann/ of the host's headers, so no other host header can be found.
file(MAKE_DIRECTORY ${deps}/include)
file(CREATE_LINK /usr/include/nlohmann ${deps}/include/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${deps}/include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

if(NOT EXISTS ${deps}/yaml-cpp/CMakeLists.txt)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh yaml-cpp ${deps}
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "could not unpack Debian's yaml-cpp source into ${deps}")
  endif()
endif()
set(YAML_CPP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(YAML_CPP_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
set(YAML_CPP_BUILD_CONTRIB OFF CACHE BOOL "" FORCE)
set(YAML_CPP_INSTALL OFF CACHE BOOL "" FORCE)
set(YAML_BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
add_subdirectory(${deps}/yaml-cpp ${deps}/yaml-cpp-build EXCLUDE_FROM_ALL SYSTEM)

if(TESSARINDO_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${deps}/googletest-build EXCLUDE_FROM_ALL SYSTEM)
endif()

# Tests (and their discovery) run under Wine, in a Wine prefix of this build
# folder's own, without Wine's debug chatter.
if(TESSARINDO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all ${TESSARINDO_WINE})
endif()

#!/usr/bin/env bash
# Cross-builds the back end and its tests for 64-bit Windows into build-win/
# with Debian's mingw-w64 (see cmake/mingw-w64.cmake); ctest there runs them
# under wine64. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build-win

#!/usr/bin/env bash
# Builds the Windows program and its test programs as scripts/test.sh does, without running
# any test, and gathers build/windows/windows-tests: the folder a Windows machine runs the
# tests from with scripts/test-windows.cmd (.github/workflows/windows.yml hands it over).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=${KORVELLE_JOBS:-$(nproc)}
# An absolute toolchain path: a relative one makes CMake warn that it was "not used".
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" -DKORVELLE_WARNINGS_AS_ERRORS=ON
cmake --build build/windows -j "$jobs"
echo "build-windows: the Windows test folder is build/windows/windows-tests"

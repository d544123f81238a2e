#!/usr/bin/env bash
# Builds both builds and passes every test: the sources' format first, then the portable
# logic natively under AddressSanitizer and UBSan, then the real program under Wine. Both
# builds treat a warning in the project's code as an error (release builds do not).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-format.sh

# The Windows runner's workflow cannot run here; its YAML can at least be checked.
yamllint --strict -c .yamllint .github/workflows

# KORVELLE_JOBS caps the parallelism where several builds share one machine.
jobs=${KORVELLE_JOBS:-$(nproc)}
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVELLE_SANITIZE=ON \
    -DKORVELLE_WARNINGS_AS_ERRORS=ON
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"

# An absolute toolchain path: a relative one makes CMake warn that it was "not used".
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" -DKORVELLE_WARNINGS_AS_ERRORS=ON
cmake --build build/windows -j "$jobs"
# Wine tests wait for windows with timeouts: on a small machine run fewer at once.
wine_jobs=$(( jobs >= 8 ? 4 : (jobs >= 4 ? 2 : 1) ))
ctest --test-dir build/windows --output-on-failure -j "$wine_jobs"

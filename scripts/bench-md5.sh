#!/usr/bin/env bash
# MD5 benchmark of the code that ships: the i686 Release build under Wine
# against advapi32's MD5 in the same process, at 64 KiB, 1 MiB and 1.2 MB, in
# ticks a byte; prints a line "ratio ...".
# With --native: instead the native x86-64 build against OpenSSL (Google
# Benchmark, 1 MiB); extra arguments go to the benchmark.
# Usage: scripts/bench-md5.sh [rounds] | --native [benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --native ]; then
    shift
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/bench --target md5_benchmark >/dev/null
    exec build/bench/bench/md5_benchmark "$@"
fi
rounds=${1:-15}

bash scripts/setup.sh >/dev/null
cmake -S . -B build/bench-md5-i686 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKORVELLE_WINE_TESTS=OFF >/dev/null
cmake --build build/bench-md5-i686 --target md5_wine_bench >/dev/null

echo "$(nproc) cores"
# No display needed; a prefix of its own.
prefix=$(pwd)/build/bench-md5-wine
trap 'WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true' EXIT
WINEARCH=win32 WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    wine build/bench-md5-i686/bench/md5_wine_bench.exe "$rounds"

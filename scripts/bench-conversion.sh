#!/usr/bin/env bash
# Conversion benchmarks under Wine with the real Win32 platform; prints ratios.
#  1. One conversion with full-size sample payloads (about 4.7 MB a level)
#     against copying the same five files with a flush after each (the floor
#     for a durable write), and against plain unflushed copies.
#  2. Time to the first window of korvelle.exe carrying full-size payloads
#     (44 MB of resources) against the one carrying the small sample set.
# Usage: scripts/bench-conversion.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-15}

bash scripts/setup.sh

configure() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKORVELLE_WINE_TESTS=OFF "${@:2}" >/dev/null
}
configure build/bench-conversion-full -DKORVELLE_SAMPLE_FULL_SIZE=ON
configure build/bench-conversion-small -DKORVELLE_SAMPLE_FULL_SIZE=OFF
cmake --build build/bench-conversion-full --target korvelle korvelle_conversion_bench \
    korvelle_startup_bench korvelle_payload_files
cmake --build build/bench-conversion-small --target korvelle

state=$root/build/bench-conversion-wine
source tests/wine/common.sh
trap 'bash tests/wine/cleanup.sh "$state" >/dev/null 2>&1 || true' EXIT
bash tests/wine/setup.sh "$state"
export DISPLAY
DISPLAY=$(cat "$display_file")
export_wine_environment

work=$state/work
rm -rf "$work"
mkdir -p "$work/small" "$work/full" "$work/conversion"
cp build/bench-conversion-small/app/korvelle.exe "$work/small/"
cp build/bench-conversion-full/app/korvelle.exe "$work/full/"

echo
echo "== Conversion against plain copies =="
wine build/bench-conversion-full/payload/bench/korvelle_conversion_bench.exe \
    "$(to_windows_path build/bench-conversion-full/payload/files)" \
    "$(to_windows_path "$work/conversion")" "$rounds"

echo
echo "== Start-up: small sample payloads, then full-size payloads =="
echo "korvelle.exe sizes: $(stat -c %s "$work/small/korvelle.exe") and $(stat -c %s "$work/full/korvelle.exe") bytes"
wine build/bench-conversion-full/payload/bench/korvelle_startup_bench.exe "$rounds" \
    "$(to_windows_path "$work/small/korvelle.exe")" "$(to_windows_path "$work/full/korvelle.exe")"

#!/usr/bin/env bash
# Conversion benchmark under Wine with the real Win32 platform: one conversion
# with full-size sample payloads (about 4.7 MB a level) against the floor for
# a durable write of the same bytes (a copy of each file, then a flush), in
# per-round pairs of alternating order. Prints the time split by kind of call
# and a line "ratio ...". Then the whole click as the user waits for it: a
# conversion button of korvelle.exe to its message box, measured from outside
# (line "click ... ms").
# Usage: scripts/bench-conversion.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-40}

bash scripts/setup.sh >/dev/null
source scripts/bench-wine.sh
bench_build korvelle korvelle_conversion_bench korvelle_click_bench korvelle_payload_files >/dev/null
bench_wine_start conversion

work=$state/work
rm -rf "$work"
mkdir -p "$work"
echo "$(nproc) cores"
wine "$bench_dir/bench/korvelle_conversion_bench.exe" \
    "$(to_windows_path "$bench_dir/payload/files")" "$(to_windows_path "$work")" "$rounds"

echo
echo "== The whole click: a conversion button to its message box =="
game=$work/click-game
bench_game_folder "$game" 8
cp "$bench_dir/app/korvelle.exe" "$game/"
wine "$bench_dir/bench/korvelle_click_bench.exe" \
    "$(to_windows_path "$game/korvelle.exe")" "$(( rounds / 2 ))"

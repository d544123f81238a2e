#!/usr/bin/env bash
# Conversion benchmark under Wine with the real Win32 platform: one conversion
# with full-size sample payloads (about 4.7 MB a level) against the floor for
# a durable write of the same bytes (a copy of each file, then a flush), in
# per-round pairs of alternating order. Prints the time split by kind of call
# and a line "ratio ...". Then the whole click as the user waits for it: a
# conversion button of korvelle.exe to its message box, measured from outside
# (line "click ... ms"), and its median over the conversion's (line "click over
# conversion ...").
# Usage: scripts/bench-conversion.sh [rounds]
# KORVELLE_BENCH_CPUS=9-10 pins the measurement (not the build) to those cores.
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
echo "$(nproc) cores${KORVELLE_BENCH_CPUS:+ ($KORVELLE_BENCH_CPUS)}"
wine "$bench_dir/bench/korvelle_conversion_bench.exe" \
    "$(to_windows_path "$bench_dir/payload/files")" "$(to_windows_path "$work")" "$rounds" |
    tee "$state/conversion.txt"

echo
echo "== The whole click: a conversion button to its message box =="
game=$work/click-game
bench_game_folder "$game" 8
cp "$bench_dir/app/korvelle.exe" "$game/"
wine "$bench_dir/bench/korvelle_click_bench.exe" \
    "$(to_windows_path "$game/korvelle.exe")" "$(( rounds / 2 ))" | tee "$state/click.txt"
conversion_ms=$(awk '$1 == "conversion" && NF == 4 { print $3; exit }' "$state/conversion.txt" | tr -d '\r')
click_ms=$(awk '$1 == "click" && $3 == "ms" { print $2 }' "$state/click.txt" | tr -d '\r')
awk -v click="$click_ms" -v conversion="$conversion_ms" 'BEGIN {
    printf "click over conversion %.3f (medians: %.2f ms against %.2f ms)\n", click / conversion, click, conversion }'

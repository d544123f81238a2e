#!/usr/bin/env bash
# Start-up benchmark under Wine: time to korvelle.exe's main window (its
# controls made, FormCreate done) in a game folder holding full-size sample
# files, against an empty window program built with the same toolchain and
# started the same way from the same folder. Prints a line "ratio ...".
# Usage: scripts/bench-startup.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-30}

bash scripts/setup.sh >/dev/null
source scripts/bench-wine.sh
bench_build korvelle korvelle_startup_bench korvelle_empty_window korvelle_payload_files >/dev/null
bench_wine_start startup

game=$state/work/game
rm -rf "$state/work"
bench_game_folder "$game" 12
cp "$bench_dir/app/korvelle.exe" "$bench_dir/payload/bench/korvelle_empty_window.exe" "$game/"
echo "korvelle.exe: $(stat -c %s "$game/korvelle.exe") bytes; StarCraft.exe: $(stat -c %s "$game/StarCraft.exe") bytes; $(nproc) cores"
wine "$bench_dir/payload/bench/korvelle_startup_bench.exe" "$rounds" \
    "$(to_windows_path "$game/korvelle.exe")" TForm1 \
    "$(to_windows_path "$game/korvelle_empty_window.exe")" KorvelleEmptyWindow

#!/usr/bin/env bash
# Start-up benchmark under Wine: time to korvelle.exe's main window painted
# (its controls made, FormCreate done, the first painting over) in a game
# folder holding full-size sample files, against an empty window program
# built with the same toolchain and started the same way from the same
# folder, and against the same program with the main window's 22 child
# windows of text (the skeleton). Prints the first start (it takes the
# backup) apart and a line "ratio ..." for each reference.
# Then the same program checking all five installed files against the same
# program naming the level from the executable alone, in a folder of the
# largest level's files (1.13F, about 4.7 MB): "ratio ..." and "added ... ms".
# Usage: scripts/bench-startup.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-30}

bash scripts/setup.sh >/dev/null
source scripts/bench-wine.sh
bench_build korvelle korvelle_executable_only korvelle_startup_bench korvelle_empty_window \
    korvelle_skeleton_window \
    korvelle_payload_files >/dev/null
bench_wine_start startup

game=$state/work/game
rm -rf "$state/work"
bench_game_folder "$game" 12
cp "$bench_dir/app/korvelle.exe" "$bench_dir/bench/korvelle_empty_window.exe" \
    "$bench_dir/bench/korvelle_skeleton_window.exe" "$game/"
echo "korvelle.exe: $(stat -c %s "$game/korvelle.exe") bytes; StarCraft.exe: $(stat -c %s "$game/StarCraft.exe") bytes; $(nproc) cores"
wine "$bench_dir/bench/korvelle_startup_bench.exe" "$rounds" \
    "$(to_windows_path "$game/korvelle.exe")" TForm1 \
    "$(to_windows_path "$game/korvelle_empty_window.exe")" KorvelleEmptyWindow \
    "$(to_windows_path "$game/korvelle_skeleton_window.exe")" KorvelleEmptyWindow

echo
echo "== The five-file check: korvelle.exe against the same program checking the executable alone =="
checked=$state/work/checked
bench_game_folder "$checked" 6
cp "$bench_dir/app/korvelle.exe" "$bench_dir/app/korvelle_executable_only.exe" "$checked/"
echo "the five files of 1.13F: $(cat "$checked"/{BATTLE.SNP,Patch_rt.mpq,STANDARD.SNP,StarCraft.exe,STORM.DLL} | wc -c) bytes"
wine "$bench_dir/bench/korvelle_startup_bench.exe" "$rounds" \
    "$(to_windows_path "$checked/korvelle.exe")" TForm1 \
    "$(to_windows_path "$checked/korvelle_executable_only.exe")" TForm1

#!/usr/bin/env bash
# Where start-up goes: korvelle.exe and the skeleton (korvelle_skeleton_window, the empty
# program with the main window's 22 child windows) started in turn as bench-startup.sh
# starts them, under Wine's own trace of a few window messages
# (WINEDEBUG=+timestamp,+pid,+process,+message, the prefix's SpyInclude naming the
# messages), then each start cut into phases by scripts/startup_phases.py: the medians
# in ms over the starts after the two warm-up rounds. The trace costs each traced
# message some microseconds, so the phases add up to a little more than the
# benchmark's untraced times; compare phases with phases.
# Usage: scripts/trace-startup.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}

bash scripts/setup.sh >/dev/null
source scripts/bench-wine.sh
bench_build korvelle korvelle_startup_bench korvelle_skeleton_window korvelle_payload_files \
    >/dev/null
bench_wine_start trace

game=$state/work/game
rm -rf "$state/work"
bench_game_folder "$game" 12
cp "$bench_dir/app/korvelle.exe" "$bench_dir/bench/korvelle_skeleton_window.exe" "$game/"
messages="WM_NCCREATE;WM_SHOWWINDOW;WM_ACTIVATE;WM_WINDOWPOSCHANGED;WM_PAINT"
wine reg add 'HKCU\Software\Wine\Debug' /v SpyInclude /t REG_SZ /d "$messages" /f \
    >/dev/null 2>&1
log=$state/trace.log
WINEDEBUG=+timestamp,+pid,+process,+message wine "$bench_dir/bench/korvelle_startup_bench.exe" \
    "$rounds" "$(to_windows_path "$game/korvelle.exe")" TForm1 \
    "$(to_windows_path "$game/korvelle_skeleton_window.exe")" KorvelleEmptyWindow \
    2>"$log" | grep -E '^(ratio|added)'
# Two warm-up rounds: two starts of each program.
python3 scripts/startup_phases.py "$log" 2

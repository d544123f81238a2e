#!/usr/bin/env bash
# Second-installation timing under Wine: korvelle.exe --to 1.16.1 --into DIR
# from a game folder of about 1 GB (two large archives, a few hundred maps,
# replays, characters and saved games), once with DIR on the game's volume
# (hard links) and once on another one (/dev/shm, so every file is copied),
# each as the whole program run from start to end, beside Wine's own
# `xcopy /E` of the same folder to the same place: a line "ratio ..." for each
# (--into / xcopy) and the cost a file of each beyond its own start and end.
# A measurement, not a test.
# Usage: scripts/bench-into.sh [rounds] [size in MB]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
size_mb=${2:-1000}

bash scripts/setup.sh >/dev/null
source scripts/bench-wine.sh
bench_build korvelle korvelle_payload_files >/dev/null
bench_wine_start into

game=$prefix/drive_c/Games/StarCraft
linked=$prefix/drive_c/Ladder
copied=/dev/shm/korvelle-bench-into-$$
trap 'rm -rf "$copied"; bash tests/wine/cleanup.sh "$state" >/dev/null 2>&1 || true' EXIT
rm -rf "$game" "$linked" "$copied"
bench_game_folder "$game" 9
mkdir -p "$game"/maps/replays "$game"/characters "$game"/save "$linked" "$copied"
archive_mb=$(( (size_mb - 60) / 2 ))
head -c "${archive_mb}M" /dev/urandom >"$game/StarDat.mpq"
head -c "${archive_mb}M" /dev/urandom >"$game/BrooDat.mpq"
for i in $(seq 1 300); do head -c 100K /dev/urandom >"$game/maps/map$i.scm"; done
for i in $(seq 1 400); do head -c 50K /dev/urandom >"$game/maps/replays/replay$i.rep"; done
for i in $(seq 1 20); do head -c 20K /dev/urandom >"$game/characters/player$i.spc"; done
for i in $(seq 1 20); do head -c 200K /dev/urandom >"$game/save/game$i.snx"; done
sync
echo "$(nproc) cores; game folder $(du -sm "$game" | cut -f1) MB in $(find "$game" -type f | wc -l) files"

exe=$(to_windows_path "$bench_dir/app/korvelle.exe")
game_w=$(to_windows_path "$game")

# Milliseconds of one whole run; the JSON goes to $state/into.json.
run_ms() {
    local start end
    start=$(date +%s%N)
    wine "$exe" --game "$game_w" --to 1.16.1 --into "$1" --json >"$state/into.json" 2>/dev/null || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# The program's own start and end, for comparison.
floor=$(for r in $(seq 1 "$rounds"); do
    start=$(date +%s%N)
    wine "$exe" --game "$game_w" --identify --json >/dev/null 2>&1 || true
    echo $(( ($(date +%s%N) - start) / 1000000 ))
done | median)

# Milliseconds of Wine's xcopy of folder $2 (the game folder by default) to $1.
xcopy_ms() {
    local start end
    start=$(date +%s%N)
    wine xcopy /E /I /Q /Y "${2:-$game_w}" "$1" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

# xcopy's own start and end: an empty folder copied.
empty=$prefix/drive_c/Empty
mkdir -p "$empty"
xcopy_floor=$(for r in $(seq 1 "$rounds"); do
    rm -rf "$prefix/drive_c/EmptyCopy"
    xcopy_ms "$(to_windows_path "$prefix/drive_c/EmptyCopy")" "$(to_windows_path "$empty")"
done | median)
rm -rf "$empty" "$prefix/drive_c/EmptyCopy"

files=$(find "$game" -type f | wc -l)
for kind in linked copied; do
    base=${!kind}
    times=()
    copies=()
    # Alternated round by round, so that drift hits both alike.
    for r in $(seq 1 "$rounds"); do
        rm -rf "$base/SC116" "$base/xcopy"
        times+=("$(run_ms "$(to_windows_path "$base/SC116")")")
        copies+=("$(xcopy_ms "$(to_windows_path "$base/xcopy")")")
    done
    rm -rf "$base/xcopy"
    counts=$(python3 -c 'import json,sys; o=json.load(open(sys.argv[1])); print(o["result"], o["linked_files"], "linked,", o["copied_files"], "copied")' "$state/into.json")
    into=$(printf '%s\n' "${times[@]}" | median)
    xcopy=$(printf '%s\n' "${copies[@]}" | median)
    echo "$kind: median $into ms of ${times[*]} ms ($counts); xcopy /E median $xcopy ms of ${copies[*]} ms"
    awk -v i="$into" -v x="$xcopy" -v f="$files" -v floor="$floor" -v xfloor="$xcopy_floor" -v k="$kind" 'BEGIN {
        printf "  a file: --into %.2f ms beyond its start (--identify), xcopy %.2f ms beyond its own (an empty folder)\n", (i - floor) / f, (x - xfloor) / f
        printf "ratio %.3f (%s: --into / xcopy /E, medians of whole runs)\n", i / x, k
    }'
done
echo "floor (--identify, same folder): median $floor ms; xcopy of an empty folder: median $xcopy_floor ms"

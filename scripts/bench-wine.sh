# Shared by the benchmark scripts that run under Wine; sourced from the
# repository's root. Builds the Release cross build with full-size sample
# payloads in build/bench-full and starts a throwaway prefix and display.
#   bench_build TARGET...   builds the targets
#   bench_wine_start NAME   prefix in build/bench-NAME-wine; sets $state, DISPLAY
# KORVELLE_BENCH_CPUS (a taskset list such as 9-10), when set, pins the run from
# bench_wine_start on (Xvfb, wineserver, every program) to those cores; the build
# before it stays on the caller's cores.
root=$(pwd)
bench_dir=$root/build/bench-full

bench_build() {
    cmake -S . -B "$bench_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKORVELLE_WINE_TESTS=OFF \
        -DKORVELLE_SAMPLE_FULL_SIZE=ON >/dev/null
    cmake --build "$bench_dir" --target "$@"
}

bench_wine_start() {
    state=$root/build/bench-$1-wine
    if [ -n "${KORVELLE_BENCH_CPUS:-}" ]; then
        taskset -pc "$KORVELLE_BENCH_CPUS" $$ >/dev/null
    fi
    source tests/wine/common.sh
    trap 'bash tests/wine/cleanup.sh "$state" >/dev/null 2>&1 || true' EXIT
    # On a loaded machine Xvfb or wineboot now and then misses the setup's wait: once more.
    # Managed, as Wine is by default: the figures stay those of a program whose windows a
    # window manager would handle (closing a box is printed apart; see docs/benchmarks.md).
    bash tests/wine/setup.sh --managed "$state" >/dev/null ||
        bash tests/wine/setup.sh --managed "$state" >/dev/null
    DISPLAY=$(cat "$display_file")
    export DISPLAY
    export_wine_environment
}

# Fills folder $1 with the five files of level $2 as an installation holds them.
bench_game_folder() {
    local folder=$1 level=$2 number
    local names=(BATTLE.SNP Patch_rt.mpq STANDARD.SNP StarCraft.exe STORM.DLL)
    mkdir -p "$folder"
    for number in 1 2 3 4 5; do
        cp "$bench_dir/payload/files/${level}${number}EXE" "$folder/${names[number - 1]}"
    done
}

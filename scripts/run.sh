#!/usr/bin/env bash
# Builds the Windows program and runs it under Wine on a sample game folder holding the
# files of 1.15.1, C:\Games\StarCraft in the run's prefix. With a display it runs in the
# foreground; without one it runs under a private Xvfb, saves a screenshot of the window
# and one of the message box after a conversion to 1.13e, prints where, and ends
# everything it started.
#
# Usage: scripts/run.sh [--dpi N] [--locale L]
#   N: the prefix's LogPixels (96 is 100 %, 144 is 150 %)
#   L: the Unix locale Wine runs the program under, which gives its UI language:
#      zh_TW.UTF-8 as on a Taiwan system (Traditional Chinese), zh_HK.UTF-8 Hong Kong
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

dpi=96
dpi_given=0
run_locale=""
while [ $# -gt 0 ]; do
    case $1 in
        --dpi)
            [ $# -ge 2 ] || { echo "run: --dpi needs a number" >&2; exit 2; }
            dpi=$2
            dpi_given=1
            shift 2
            ;;
        --dpi=*)
            dpi=${1#--dpi=}
            dpi_given=1
            shift
            ;;
        --locale)
            [ $# -ge 2 ] || { echo "run: --locale needs a locale name" >&2; exit 2; }
            run_locale=$2
            shift 2
            ;;
        --locale=*)
            run_locale=${1#--locale=}
            shift
            ;;
        -h | --help)
            sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "run: unknown argument '$1' (usage: scripts/run.sh [--dpi N] [--locale L])" >&2
            exit 2
            ;;
    esac
done
if ! [[ $dpi =~ ^[0-9]+$ ]] || [ "$dpi" -lt 48 ] || [ "$dpi" -gt 480 ]; then
    echo "run: --dpi takes a whole number from 48 to 480, not '$dpi'" >&2
    exit 2
fi

bash scripts/setup.sh

if [ -n "$run_locale" ]; then
    wanted=$(printf '%s' "$run_locale" | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/')
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/' | grep -qx "$wanted"; then
        echo "run: the locale '$run_locale' does not exist (locale -a lists those that do)" >&2
        exit 2
    fi
fi

build=build/windows
# An absolute toolchain path: a relative one makes CMake warn that it was "not used".
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvelle korvelle_payload_files

run_dir=$root/build/run
prefix=$run_dir/prefix
# A folder such as a player's, inside the prefix: C:\Games\StarCraft.
game=$prefix/drive_c/Games/StarCraft
payloads=$root/$build/payload/files
korvelle=$root/$build/app/korvelle.exe

# A fresh sample game folder each time, so the program meets it as on a first start.
make_game() {
    local names=(BATTLE.SNP Patch_rt.mpq STANDARD.SNP StarCraft.exe STORM.DLL) number
    rm -rf "$game"
    mkdir -p "$game"
    for number in 1 2 3 4 5; do
        cp "$payloads/9${number}EXE" "$game/${names[number - 1]}"
    done
    cp "$korvelle" "$game/korvelle.exe"
}

export WINEARCH=win32
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
}

first_boot() {
    if [ ! -f "$prefix/system.reg" ]; then
        echo "run: creating the Wine prefix $prefix (once, about 10 s)"
        mkdir -p "$prefix"
        wineboot -i >"$run_dir/wineboot.log" 2>&1 </dev/null ||
            { cat "$run_dir/wineboot.log" >&2; exit 1; }
    fi
    # Message boxes draw Chinese through font linking (no Chinese locale needed).
    bash "$root/tests/wine/link_fonts.sh"
    # The Traditional Chinese face, as a Taiwan or Hong Kong system has it.
    bash "$root/tests/wine/font_replacements.sh" "$run_dir"
    make_game
}

# The locale, for the program only (the prefix's own tools run as before).
start_program() {
    if [ -n "$run_locale" ]; then
        LC_ALL=$run_locale exec wine 'C:\Games\StarCraft\korvelle.exe'
    fi
    exec wine 'C:\Games\StarCraft\korvelle.exe'
}

if [ -n "${DISPLAY:-}" ]; then
    first_boot
    set_dpi
    echo "run: starting C:\\Games\\StarCraft\\korvelle.exe (LogPixels $dpi${run_locale:+, locale $run_locale})"
    cd "$game"
    start_program
fi

# No display: a private Xvfb and wineserver, both ended by pid on the way out.
screenshot=$run_dir/korvelle.png
message_shot=$run_dir/korvelle-message.png
if [ "$dpi_given" = 1 ]; then
    screenshot=$run_dir/korvelle-${dpi}dpi.png
    message_shot=$run_dir/korvelle-message-${dpi}dpi.png
fi
if [ -n "$run_locale" ]; then
    screenshot=${screenshot%.png}-${run_locale%%.*}.png
    message_shot=${message_shot%.png}-${run_locale%%.*}.png
fi
xvfb_pid=""
wineserver_pid=""
finish() {
    if [ -n "$wineserver_pid" ]; then
        wineserver -k >/dev/null 2>&1 || true
        for _ in $(seq 50); do kill -0 "$wineserver_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$wineserver_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$xvfb_pid" 2>/dev/null || true
    fi
}
trap finish EXIT

mkdir -p "$run_dir"
rm -f "$run_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run_dir/display" \
    >"$run_dir/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$run_dir/display" ] && break
    sleep 0.1
done
display_number=$(tr -dc '0-9' <"$run_dir/display")
[ -n "$display_number" ] || { cat "$run_dir/xvfb.log" >&2; echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display_number

mkdir -p "$prefix"
wineserver -f -p >"$run_dir/wineserver.log" 2>&1 </dev/null &
wineserver_pid=$!
sleep 0.3
if ! kill -0 "$wineserver_pid" 2>/dev/null; then
    wineserver_pid=""
    echo "run: Wine is already running in $prefix (a run with a display still open?); close it first" >&2
    exit 1
fi
first_boot
set_dpi

echo "run: starting C:\\Games\\StarCraft\\korvelle.exe under Xvfb $DISPLAY (LogPixels $dpi${run_locale:+, locale $run_locale})"
(cd "$game" && start_program >"$run_dir/korvelle.log" 2>&1 </dev/null) &

# The main window: a top-level X window named after the program's caption.
window=""
for _ in $(seq 150); do
    window=$(xwininfo -root -children 2>/dev/null |
        awk '/"Korvelle  1\.08/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "run: the Korvelle window did not appear within 15 s; see $run_dir/korvelle.log" >&2
    import -window root "$screenshot" 2>/dev/null && echo "run: screen saved to $screenshot" >&2
    exit 1
fi
# Let it finish painting.
sleep 1.5
import -window "$window" "$screenshot"
echo "run: screenshot saved to $screenshot"

# Then a message box: press "转换为 1.13e" (at 227, 288, 160 x 30 in the window's layout).
read -r left top < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
xdotool mousemove --sync $((left + (227 + 80) * dpi / 96)) $((top + (288 + 15) * dpi / 96)) click 1
box=""
for _ in $(seq 100); do
    # The program's own application window shares the caption but is 1 x 1.
    for id in $(xdotool search --onlyvisible --name '^Korvelle$' 2>/dev/null || true); do
        width=$(xwininfo -id "$id" 2>/dev/null | awk '/^  Width:/ { print $2 }')
        if [ "${width:-0}" -gt 50 ]; then box=$id; break; fi
    done
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -z "$box" ]; then
    echo "run: no message box appeared after pressing 转换为 1.13e; see $run_dir/korvelle.log" >&2
    exit 1
fi
sleep 1
import -window "$box" "$message_shot"
echo "run: message box saved to $message_shot"

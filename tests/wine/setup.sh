#!/usr/bin/env bash
# Test fixture: a fresh 32-bit Wine prefix and an Xvfb display for one ctest run.
# Usage: setup.sh [--managed] STATE_DIR [WARM_UP_EXE]
# WARM_UP_EXE, when given, is a window program run once with --warm-up in the new prefix:
# it draws text in the product's fonts and ends by itself.
# Xvfb runs no window manager. Without --managed the prefix leaves no window to one
# (X11 Driver "Managed" = "N"): Wine then stops waiting about 2 s for a manager to
# withdraw every captioned window that closes. With --managed Wine keeps its default,
# which activation, focus and real key presses under X need.
set -uo pipefail

managed=N
if [ "${1:-}" = --managed ]; then
    managed=Y
    shift
fi
state=$1
warm_up_exe=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

die() {
    echo "wine.setup: $*" >&2
    exit 1
}

missing=()
for tool in wine wineserver wineboot Xvfb; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    die "missing ${missing[*]}: the Windows tests need Wine (with wine32) and Xvfb; run scripts/setup.sh"
fi

started=$(date +%s%N)

# Whatever a previous, interrupted run left behind ends first.
bash "$here/cleanup.sh" "$state" >/dev/null 2>&1

mkdir -p "$state" || die "cannot create $state"
# A folder a killed test left immutable (chattr +i) would block the removal.
[ -d "$scratch_root" ] && chattr -R -i "$scratch_root" 2>/dev/null || true
[ -d "$scratch_root" ] && unmount_below "$scratch_root" || true
rm -rf "$prefix" "$scratch_root" "$display_file" "$run_browser_log"
mkdir -p "$scratch_root"

# Xvfb on a free display number: it picks one and writes it to the -displayfd descriptor.
# Two Xvfb starting at once can pick the same number, and the loser exits ("server
# already running"): try again, a little later each time.
display_number=
for attempt in 1 2 3 4 5; do
    rm -f "$state/display.tmp"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$state/display.tmp" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$xvfb_pid_file"
    # The display number arrives when Xvfb is ready; a slow machine may take long.
    deadline=$((SECONDS + 60))
    while [ ! -s "$state/display.tmp" ] && [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$(cat "$xvfb_pid_file")" 2>/dev/null || break
        sleep 0.1
    done
    display_number=$(tr -dc '0-9' <"$state/display.tmp")
    [ -n "$display_number" ] && break
    kill "$(cat "$xvfb_pid_file")" 2>/dev/null
    sleep "0.$((RANDOM % 9 + 1))"
    sleep "$((attempt - 1))"
done
if [ -z "$display_number" ]; then
    cat "$state/xvfb.log" >&2
    die "Xvfb did not report a display number within 60 s (five attempts)"
fi
echo ":$display_number" >"$display_file"
export DISPLAY=:$display_number

export_wine_environment

# wineboot fills an existing empty folder; the server needs it to exist.
mkdir -p "$prefix"

# One wineserver for the whole run, kept alive between tests and ended by the cleanup;
# in the foreground (-f) so its pid is the one recorded here.
wineserver -f -p >"$state/wineserver.log" 2>&1 </dev/null &
echo $! >"$wineserver_pid_file"

# wineboot ends when the prefix is made (and connects to the server above).
timeout 150 wineboot -i >"$state/wineboot.log" 2>&1 </dev/null
booted=$?
if [ "$booted" != 0 ]; then
    cat "$state/wineboot.log" >&2
    [ "$booted" = 124 ] && die "wineboot did not make the prefix $prefix within 150 s"
    die "wineboot failed in $prefix (is the 32-bit part of Wine, wine32, installed?)"
fi
# A 64-bit prefix would have syswow64; the registry files are not written yet.
[ -d "$prefix/drive_c/windows/system32" ] && [ ! -d "$prefix/drive_c/windows/syswow64" ] ||
    die "the prefix $prefix is not a 32-bit prefix"

map_short_drives || die "cannot map the drives $scratch_drive and $build_drive in $prefix/dosdevices"

# The browser: a script that logs the address instead of opening anything.
cat >"$browser_stub" <<STUB
#!/bin/sh
printf '%s\n' "\$*" >>"\${KORVELLE_BROWSER_LOG_UNIX:-$run_browser_log}"
STUB
chmod +x "$browser_stub"
timeout 60 wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$browser_stub" /f \
    >"$state/reg.log" 2>&1 </dev/null || { cat "$state/reg.log" >&2; die "cannot set the browser stub"; }
if [ "$managed" = N ]; then
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >"$state/reg.log" 2>&1 </dev/null || { cat "$state/reg.log" >&2; die "cannot set Managed=N"; }
fi

# Message boxes draw Chinese through font linking.
bash "$here/link_fonts.sh" || die "cannot set up font linking in $prefix"

# The Traditional Chinese face the program asks for on such systems (新細明體).
bash "$here/font_replacements.sh" "$state" || die "cannot set the font replacements"

# Seconds since the given date +%s%N, to a tenth.
seconds_since() {
    local ms=$((($(date +%s%N) - $1) / 1000000))
    printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

# The first program to draw text in a fresh prefix waits seconds while Wine loads and
# caches its fonts; paid here, it stays out of the first tests' timeouts.
if [ -n "$warm_up_exe" ]; then
    [ -f "$warm_up_exe" ] || die "no warm-up program $warm_up_exe"
    warm_up_started=$(date +%s%N)
    if ! timeout 120 wine "$warm_up_exe" --warm-up >"$state/warm-up.log" 2>&1 </dev/null; then
        cat "$state/warm-up.log" >&2
        die "the warm-up window program $warm_up_exe failed or did not end"
    fi
    echo "wine.setup: fonts warmed up in $(seconds_since "$warm_up_started") s"
fi

echo "wine.setup: prefix $prefix (managed windows: $managed), display $DISPLAY, ready in $(seconds_since "$started") s"

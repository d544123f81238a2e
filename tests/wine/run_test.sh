#!/usr/bin/env bash
# Runs one Windows test program under Wine in the run's prefix and display.
# Usage: run_test.sh STATE_DIR TEST_NAME KORVELLE_EXE PAYLOAD_DIR TEST_EXE [ARGS...]
# KORVELLE_EXE may be empty when the build has no korvelle program yet.
set -uo pipefail

state=$1
name=$2
korvelle_exe=$3
payloads=$4
test_exe=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

if [ ! -s "$display_file" ] || [ ! -d "$prefix" ]; then
    echo "run_test: no Wine prefix or display in $state: the fixture test wine.setup did not run or failed" >&2
    exit 1
fi
if ! short_drives_mapped; then
    echo "run_test: the prefix in $state lacks the drives $scratch_drive and $build_drive: run wine.setup again" >&2
    exit 1
fi

# A test run under a locale (LC_ALL, see tests/e2e/CMakeLists.txt) needs it generated:
# without it Wine quietly stays at English (0x0409).
if [ -n "${LC_ALL:-}" ]; then
    wanted=$(printf '%s' "$LC_ALL" | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/')
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8$/utf8/' | grep -qx "$wanted"; then
        echo "run_test: the locale $LC_ALL that $name runs under does not exist; run scripts/setup.sh" >&2
        exit 1
    fi
fi

scratch=$scratch_root/$name
# A test killed while it held a folder immutable (chattr +i) would block the removal.
[ -d "$scratch" ] && chattr -R -i "$scratch" 2>/dev/null || true
[ -d "$scratch" ] && unmount_below "$scratch" || true
rm -rf "$scratch"
mkdir -p "$scratch"

export DISPLAY
DISPLAY=$(cat "$display_file")
export_wine_environment
export KORVELLE_EXE=""
[ -n "$korvelle_exe" ] && KORVELLE_EXE=$(to_windows_path "$korvelle_exe")
export KORVELLE_PAYLOADS KORVELLE_TEST_TMP KORVELLE_BROWSER_LOG KORVELLE_BROWSER_LOG_UNIX
KORVELLE_PAYLOADS=$(to_windows_path "$payloads")
KORVELLE_TEST_TMP=$(to_windows_path "$scratch")
KORVELLE_BROWSER_LOG_UNIX=$scratch/browser.log
KORVELLE_BROWSER_LOG=$(to_windows_path "$KORVELLE_BROWSER_LOG_UNIX")

# The output goes through a file: processes the test starts inherit that file rather than
# ctest's pipe, so one left running cannot keep ctest waiting.
log=$scratch/output.log
: >"$log"
wine "$(to_windows_path "$test_exe")" "$@" >"$log" 2>&1 </dev/null &
wine_pid=$!
tail -n +1 -f --pid="$wine_pid" "$log"
wait "$wine_pid"
rc=$?
[ "$rc" = 0 ] || echo "run_test: $name exited with code $rc" >&2
exit "$rc"

#!/usr/bin/env bash
# Test fixture cleanup: ends every process the harness started for this run, by pid:
# the Wine processes of the prefix, its wineserver, and Xvfb. Runs also after failures.
# Usage: cleanup.sh STATE_DIR
set -uo pipefail

state=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

status=0

if [ -d "$prefix" ] && command -v wineserver >/dev/null 2>&1; then
    WINEPREFIX=$prefix timeout 20 wineserver -k >/dev/null 2>&1
fi

if [ -s "$wineserver_pid_file" ]; then
    pid=$(cat "$wineserver_pid_file")
    if pid_runs "$pid" wineserver && ! wait_pid_gone "$pid" 50; then
        echo "wine.cleanup: wineserver $pid did not end; killing it"
        kill -KILL "$pid" 2>/dev/null
        wait_pid_gone "$pid" 20 || status=1
    fi
    rm -f "$wineserver_pid_file"
fi

# Any process still running in this prefix (found by its WINEPREFIX, never by name).
if [ -d "$prefix" ]; then
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$$" ] && continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            echo "wine.cleanup: ending leftover process $pid in the prefix"
            kill -KILL "$pid" 2>/dev/null
        fi
    done
fi

if [ -s "$xvfb_pid_file" ]; then
    pid=$(cat "$xvfb_pid_file")
    if pid_runs "$pid" Xvfb; then
        kill -TERM "$pid" 2>/dev/null
        if ! wait_pid_gone "$pid" 50; then
            kill -KILL "$pid" 2>/dev/null
            wait_pid_gone "$pid" 20 || status=1
        fi
    fi
    rm -f "$xvfb_pid_file" "$display_file"
fi

[ "$status" = 0 ] || echo "wine.cleanup: some processes could not be ended" >&2
exit "$status"

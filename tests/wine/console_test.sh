#!/usr/bin/env bash
# korvelle.exe with arguments under a terminal, as a person types it into cmd: started by
# `wine cmd /c` inside a pty, it writes to cmd's console through the wide console API, and
# the Chinese reaches the terminal intact; the exit code comes back through cmd.
# Usage: console_test.sh STATE_DIR KORVELLE_EXE PAYLOAD_DIR
set -uo pipefail

state=$1
korvelle_exe=$2
payloads=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

if [ ! -s "$display_file" ] || [ ! -d "$prefix" ]; then
    echo "console_test: no Wine prefix in $state: the fixture test wine.setup did not run" >&2
    exit 1
fi
export DISPLAY
DISPLAY=$(cat "$display_file")
export_wine_environment
# The terminal's character set: what the console turns its UTF-16 into.
export LC_ALL=C.UTF-8

if ! short_drives_mapped; then
    echo "console_test: the prefix in $state lacks the drives $scratch_drive and $build_drive: run wine.setup again" >&2
    exit 1
fi

scratch=$scratch_root/console_pty
rm -rf "$scratch"
# Deep enough that the line naming the folder is longer than a terminal's 80 columns.
game=$scratch/第一层的文件夹/第二层的文件夹/第三层的文件夹/第四层的文件夹/第五层的文件夹/第六层的文件夹/第七层的文件夹/第八层的文件夹/星际争霸
mkdir -p "$game"
names=(BATTLE.SNP Patch_rt.mpq STANDARD.SNP StarCraft.exe STORM.DLL)
for number in 1 2 3 4 5; do
    cp "$payloads/7${number}EXE" "$game/${names[$((number - 1))]}"
done
exe=$(to_windows_path "$korvelle_exe")
game_windows=$(to_windows_path "$game")

failures=0
check() {  # description, expected exit code, expected text, arguments...
    local what=$1 want_rc=$2 want_text=$3
    shift 3
    local out rc
    # A terminal wide enough for any line (a deep folder makes a long one); the output is
    # compared with line breaks removed as well, in case the console wraps regardless.
    out=$(timeout 120 script -eqc "stty cols 400 2>/dev/null; wine cmd /c '$exe' $*" /dev/null \
        </dev/null)
    rc=$?
    if [ "$rc" = 124 ]; then
        echo "FAIL $what: korvelle.exe under cmd did not end within 120 s; output:" >&2
        printf '%s\n' "$out" >&2
        failures=$((failures + 1))
    elif [ "$rc" != "$want_rc" ]; then
        echo "FAIL $what: exit code $rc, expected $want_rc; output:" >&2
        printf '%s\n' "$out" >&2
        failures=$((failures + 1))
    elif ! tr -d '\r\n' <<<"$out" | grep -qF -- "$want_text"; then
        echo "FAIL $what: '$want_text' not in the output:" >&2
        printf '%s\n' "$out" >&2
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

check "identify on the console" 0 "游戏目录：$game_windows\\" --identify --game "'$game_windows'"
check "the level on the console" 0 "游戏版本：1.14" --identify --game "'$game_windows'"
check "a usage error on the console" 2 "未知的版本：1.17" --to 1.17 --game "'$game_windows'"

[ "$failures" = 0 ]

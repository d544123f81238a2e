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

scratch=$scratch_root/console_pty
rm -rf "$scratch"
game=$scratch/星际争霸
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
    out=$(timeout 120 script -eqc "wine cmd /c '$exe' $*" /dev/null </dev/null)
    rc=$?
    if [ "$rc" != "$want_rc" ]; then
        echo "FAIL $what: exit code $rc, expected $want_rc; output:" >&2
        printf '%s\n' "$out" >&2
        failures=$((failures + 1))
    elif ! grep -qF -- "$want_text" <<<"$out"; then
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

#!/usr/bin/env bash
# scripts/test-windows.cmd, as a Windows machine runs it, here under `wine cmd` on the
# build's Windows folder: once as it is (its summary names each program passed or skipped,
# and it exits 0), once with a program made to fail by the script's own switch
# KORVELLE_WINDOWS_BREAK (the summary says failed, and it exits non-zero).
#
# A few programs only, since every one of them also runs under ctest: the platform's
# contract tables (where Wine and Windows differ most), links (whose link cases the
# manifest leaves out) and backup_full_disk (Wine only: skipped). The script runs them with
# KORVELLE_WITHOUT_WINE_UNIX set, so a case that reaches for Wine's Unix side without being
# declared fails here.
# Usage: windows_script_test.sh STATE_DIR WINDOWS_TESTS_DIR
set -uo pipefail

state=$1
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

if [ ! -s "$display_file" ] || [ ! -d "$prefix" ] || ! short_drives_mapped; then
    echo "windows_script: no Wine prefix, display or short drives in $state: the fixture test wine.setup did not run" >&2
    exit 1
fi
if [ ! -f "$folder/manifest.txt" ] || [ ! -f "$folder/test-windows.cmd" ]; then
    echo "windows_script: $folder lacks manifest.txt or test-windows.cmd: build the target korvelle_windows_tests" >&2
    exit 1
fi
export DISPLAY
DISPLAY=$(cat "$display_file")
export_wine_environment
# Only what the script sets itself reaches the programs.
unset KORVELLE_EXE KORVELLE_PAYLOADS KORVELLE_TEST_TMP KORVELLE_BROWSER_LOG KORVELLE_WINDOWS_BREAK \
    KORVELLE_WITHOUT_WINE_UNIX

# Short names: some cases build paths near the system's limits from their scratch folder.
scratch=$scratch_root/ws
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "windows_script: ok: $what"
    else
        echo "windows_script: FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
has_line() { grep -qE "$2" "$1"; }
lacks_line() { ! grep -qE "$2" "$1"; }

# Runs the script with the results in $scratch/$1; its output in $scratch/$1.out.
run_script() {
    local run=$1
    shift
    mkdir -p "$scratch/s"
    env "$@" KORVELLE_TEST_RESULTS="$(to_windows_path "$scratch/$run")" \
        KORVELLE_TEST_SCRATCH="$(to_windows_path "$scratch/s")" \
        wine cmd /c "$(to_windows_path "$folder/test-windows.cmd")" "$(to_windows_path "$folder")" \
        >"$scratch/$run.out" 2>&1 </dev/null
    local code=$?
    sed "s/^/[$run] /" "$scratch/$run.out"
    return "$code"
}

# The desktop contract stays out: under wine cmd its shortcut case hung after the explore
# case (not under ctest, where e2e.win32_platform runs it).
run_script p KORVELLE_TESTS="win32_platform links backup_full_disk" KORVELLE_TEST_LEAVE_OUT='DesktopContract.*'
code=$?
summary=$scratch/p/summary.txt
junit=$scratch/p/summary.xml
check "exit code 0 when every program passed (got $code)" test "$code" = 0
check "win32_platform passed" has_line "$summary" '^ +[0-9]+ e2e\.win32_platform \.+ +Passed'
check "links passed" has_line "$summary" '^ +[0-9]+ e2e\.links \.+ +Passed'
check "backup_full_disk skipped as Wine only, with its reason" \
    has_line "$summary" '^ +[0-9]+ e2e\.backup_full_disk \.+ Skipped  \(Wine only: .+\)'
check "the last line counts them" \
    has_line "$summary" '^100% tests passed, 0 tests failed out of 2, 1 skipped \(Wine only\)'
check "the JUnit summary counts them" \
    has_line "$junit" '<testsuite name="korvelle-windows" tests="3" failures="0" errors="0" skipped="1">'
check "the JUnit summary ends" has_line "$junit" '^</testsuite>'
check "the link cases of links were left out" lacks_line "$scratch/p/links.log" '^\[ RUN      \] LinksTest\.ALinked'
check "the other cases of links ran" has_line "$scratch/p/links.log" '^\[       OK \] LinksTest\.'
check "the link case of the contract tables was left out" \
    lacks_line "$scratch/p/win32_platform.log" '^\[ RUN      \] FileSystemContract\.ALinkIs'
check "the cases the switch leaves out were left out" \
    lacks_line "$scratch/p/win32_platform.log" '^\[ RUN      \] DesktopContract\.'
check "GoogleTest's report of win32_platform" test -s "$scratch/p/win32_platform.xml"

run_script b KORVELLE_TESTS="links backup_full_disk" KORVELLE_WINDOWS_BREAK=links
code=$?
summary=$scratch/b/summary.txt
check "exit code 1 when a program failed (got $code)" test "$code" = 1
check "links failed, naming its log" \
    has_line "$summary" '^ +[0-9]+ e2e\.links \.+ \*\*\*Failed  \(exit code [0-9]+, see links\.log\)'
check "the last line counts the failure" \
    has_line "$summary" '^0% tests passed, 1 tests failed out of 1, 1 skipped \(Wine only\)'
check "the JUnit summary has the failure" \
    has_line "$scratch/b/summary.xml" '<testcase classname="e2e" name="links"><failure message='

# A results folder of something else is left alone.
mkdir -p "$scratch/f"
echo keep >"$scratch/f/keep.txt"
run_script f KORVELLE_TESTS=links
code=$?
check "exit code 2 for a results folder the script did not make (got $code)" test "$code" = 2
check "that folder kept its file" test -f "$scratch/f/keep.txt"

[ "$failures" = 0 ] || {
    echo "windows_script: $failures check(s) failed; the results are in $scratch" >&2
    exit 1
}

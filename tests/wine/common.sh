# Shared by the Wine harness scripts; sourced with the state folder in $state.
# The state folder (under the build folder) holds one run's prefix, display and process ids.

prefix=$state/prefix
scratch_root=$state/tmp
display_file=$state/display
xvfb_pid_file=$state/xvfb.pid
wineserver_pid_file=$state/wineserver.pid
browser_stub=$state/browser-stub.sh
run_browser_log=$state/browser.log

# Wine maps the Unix root as drive Z:, so /x/y is Z:\x\y.
to_windows_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

export_wine_environment() {
    export WINEARCH=win32
    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    # No Mono/Gecko install prompts; no host menu entries or desktop files.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# True when the pid runs the named program, or a variant of it such as wineserver64
# (guards against a reused pid).
pid_runs() {
    local pid=$1 program=$2 exe
    [ -n "$pid" ] && [ -d "/proc/$pid" ] || return 1
    exe=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1)
    case $(basename -- "$exe") in "$program"*) return 0 ;; esac
    return 1
}

# Waits up to $2 tenths of a second for the pid to end; true when it ended.
wait_pid_gone() {
    local pid=$1 tenths=$2
    while [ "$tenths" -gt 0 ]; do
        [ -d "/proc/$pid" ] || return 0
        # A zombie child of ours counts as gone.
        if grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null; then return 0; fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    [ ! -d "/proc/$pid" ]
}

# Shared by the Wine harness scripts; sourced with the state folder in $state.
# The state folder (under the build folder) holds one run's prefix, display and process ids.

prefix=$state/prefix
scratch_root=$state/tmp
# Two drive letters of the prefix's own keep every path a test hands a program short,
# however deep the checkout: T: is the scratch root, K: the folder holding the state
# folder (the build folder, with the programs and payloads).
scratch_drive=t:
build_drive=k:
display_file=$state/display
xvfb_pid_file=$state/xvfb.pid
wineserver_pid_file=$state/wineserver.pid
browser_stub=$state/browser-stub.sh
run_browser_log=$state/browser.log

scratch_root_real() { realpath -m "$scratch_root"; }
build_root_real() { realpath -m "$state/.."; }

# The Windows path of a Unix path: through T: or K: when it lies below one of them, else
# through Z:, which Wine maps to the Unix root (/x/y is Z:\x\y).
to_windows_path() {
    local path drive=Z: root
    path=$(realpath -m "$1")
    for drive_root in "T:=$(scratch_root_real)" "K:=$(build_root_real)"; do
        root=${drive_root#*=}
        if [ "$path" = "$root" ] || [ "${path#"$root"/}" != "$path" ]; then
            drive=${drive_root%%=*}
            path=${path#"$root"}
            break
        fi
    done
    path=${path//\//\\}
    printf '%s%s' "$drive" "${path:-\\}"
}

# Maps the two short drives in the prefix's dosdevices (see the top).
map_short_drives() {
    ln -sfn "$(scratch_root_real)" "$prefix/dosdevices/$scratch_drive" &&
        ln -sfn "$(build_root_real)" "$prefix/dosdevices/$build_drive"
}

short_drives_mapped() {
    [ "$(readlink "$prefix/dosdevices/$scratch_drive")" = "$(scratch_root_real)" ] &&
        [ "$(readlink "$prefix/dosdevices/$build_drive")" = "$(build_root_real)" ]
}

# Unmounts every file system mounted below the folder (a small volume a killed test left
# mounted would block the folder's removal). Deepest first.
unmount_below() {
    local root
    root=$(realpath -m "$1")
    awk -v r="$root/" 'index($2, r) == 1 { print $2 }' /proc/mounts 2>/dev/null | sort -r |
        while read -r mounted; do
            umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true
        done
}

export_wine_environment() {
    export WINEARCH=win32
    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    # No Mono/Gecko install prompts; no host menu entries or desktop files; no debugger,
    # so a program that crashes ends at once instead of waiting in winedbg.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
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

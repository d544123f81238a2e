#!/usr/bin/env bash
# The licences of what korvelle.exe links, read from its link map:
#   check_notices.sh LINK_MAP SOURCE_DIR
# Every archive and object the linker took from outside the project's build must belong to a
# component that THIRD-PARTY-NOTICES.txt has a section for; the header-only libraries the
# sources include must have one too. LICENSE and the notices both say that the game files a
# real build carries are not theirs to license.
set -euo pipefail
map=$1 source_dir=$2
notices="$source_dir/THIRD-PARTY-NOTICES.txt"
licence="$source_dir/LICENSE"
failed=0
fail() {
    echo "check_notices: $*" >&2
    failed=1
}
[ -f "$notices" ] || { echo "check_notices: no $notices" >&2; exit 1; }
[ -f "$licence" ] || { echo "check_notices: no $licence" >&2; exit 1; }

# The section heading (a line "N. <name> (...)") that covers each toolchain file.
section_of() {
    case $(basename "$1") in
        libstdc++.a | libgcc.a | libgcc_eh.a | libssp.a | libssp_nonshared.a | crtbegin.o | crtend.o)
            echo "GCC runtime libraries" ;;
        libpthread.a | libwinpthread.a) echo "winpthreads" ;;
        # The start-up code, its C library parts and the import libraries of Windows' own
        # DLLs (kernel32, user32, ...).
        crt2*.o | libmingw32.a | libmingwex.a | libmsvcrt*.a | libmoldname.a | libuuid.a | \
            lib*32.a | libmpr.a) echo "MinGW-w64 runtime" ;;
        *) echo "" ;;
    esac
}

# What the map says went into the program: the objects it loaded and the archives that gave
# members (an archive merely searched gives nothing). The project's own are relative to the
# build folder.
linked=$( (sed -n 's/^LOAD \(.*\.\(o\|obj\)\)$/\1/p' "$map"
    sed -n 's/^\([^ (]*\.a\)(.*$/\1/p' "$map") | LC_ALL=C sort -u)
[ -n "$linked" ] || { echo "check_notices: no linked files read from $map" >&2; exit 1; }
covered=""
while IFS= read -r path; do
    case $path in /*) ;; *) continue ;; esac # the project's own
    section=$(section_of "$path")
    if [ -z "$section" ]; then
        fail "korvelle.exe links $path, and THIRD-PARTY-NOTICES.txt has no section for it"
        continue
    fi
    covered="$covered$section"$'\n'
done <<<"$linked"

headers=""
grep -rqs --include='*.cpp' --include='*.h' '#include <CLI/' "$source_dir"/{app,command_line} &&
    headers="$headers"$'CLI11\n'
grep -rqs --include='*.cpp' --include='*.h' '#include <nlohmann/' "$source_dir"/{app,command_line} &&
    headers="$headers"$'JSON for Modern C++\n'
[ -n "$headers" ] || fail "no include of CLI11 or nlohmann-json found: has the layout changed?"

while IFS= read -r section; do
    [ -n "$section" ] || continue
    awk -v name="$section" '$0 ~ /^[0-9]+\. / && index($0, name) == index($0, " ") + 1 { found = 1 }
        END { exit !found }' "$notices" ||
        fail "THIRD-PARTY-NOTICES.txt has no section \"N. $section\""
done < <(printf '%s%s' "$covered" "$headers" | LC_ALL=C sort -u)

for file in "$notices" "$licence"; do
    tr '\n' ' ' <"$file" | grep -qiE 'game files .*belong to the game.s[[:space:]]+publisher' ||
        fail "$(basename "$file") does not say that the game files belong to the game's publisher"
done
grep -q '^MIT License$' "$licence" || fail "LICENSE is not the MIT License"
exit $failed

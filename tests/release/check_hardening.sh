#!/usr/bin/env bash
# The shipped executable's hardening, read from the file and its link map:
#   check_hardening.sh EXE LINK_MAP OBJDUMP
# Fails when ASLR, NX or NO_SEH is missing from the header, when the stack protector or
# the fortified calls were not linked in, or when the program imports anything but
# system libraries (a lost -static makes it import libstdc++-6.dll and libgcc_s_dw2-1.dll).
set -euo pipefail
exe=$1 map=$2 objdump=$3
failed=0
fail() {
    echo "check_hardening: $*" >&2
    failed=1
}

headers=$("$objdump" -p "$exe")
characteristics=$(awk '$1 == "DllCharacteristics" { print $2; exit }' <<<"$headers")
[ -n "$characteristics" ] || { echo "check_hardening: no DllCharacteristics in $exe" >&2; exit 1; }
echo "DllCharacteristics 0x$characteristics"
for flag in DYNAMIC_BASE:0x40 NX_COMPAT:0x100 NO_SEH:0x400; do
    name=${flag%%:*} bit=${flag#*:}
    (( (16#$characteristics & bit) != 0 )) || fail "DllCharacteristics 0x$characteristics lacks $name ($bit)"
done

# The map names the archive member each undefined symbol pulled in, then every symbol's
# address; the i686 prefix underscore may or may not be shown.
grep -Eq 'libssp\.a\(ssp\.o\)' "$map" || fail "the stack protector's libssp.a(ssp.o) is not linked in ($map)"
for symbol in stack_chk_fail stack_chk_guard; do
    grep -Eq "^ +0x[0-9a-f]+ +_{2,3}$symbol\$" "$map" || fail "$map defines no __$symbol"
done
fortified=$(grep -E "^ +0x[0-9a-f]+ +_{2,3}[a-z0-9]+_chk\$" "$map" | awk '{ print $2 }' | sort -u | tr '\n' ' ' || true) 
[ -n "$fortified" ] || fail "$map holds no fortified __*_chk function (_FORTIFY_SOURCE)"
echo "fortified: $fortified"

# Only libraries every Windows has in its system folder.
system_libraries=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll mpr.dll msvcrt.dll ole32.dll shell32.dll user32.dll "
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers")
[ -n "$imports" ] || fail "no imports read from $exe"
for library in $imports; do
    [[ $system_libraries == *" $library "* ]] || fail "imports $library, which is no system library"
done
echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit $failed

#!/usr/bin/env bash
# The release made by scripts/release.sh in another folder, at another depth and time:
#   check_reproducible_release.sh SOURCE_DIR SUITE_EXE WORK_DIR SITE_ADDRESS OBJDUMP
# Its unsigned korvelle.exe must equal, byte for byte, the one the suite built (SUITE_EXE,
# the same sources and sample payloads); a differing byte is named by section and offset.
# The release folder must hold the five files, README.txt as Notepad reads it, the licences,
# checksums that check, and a zip of the folder.
set -euo pipefail
source_dir=$1 suite_exe=$2 work=$3 site=$4
export OBJDUMP=$5
source "$source_dir/tests/release/pe_tools.sh"
failed=0
fail() {
    echo "check_reproducible_release: $*" >&2
    failed=1
}

# A whole build each time: an incremental one could keep what a fresh one would not make.
rm -rf "$work/dist" "$work/other"
bash "$source_dir/scripts/release.sh" --build-dir "$work/other/folder/build" \
    --dist-dir "$work/dist" --site-address "$site"

again="$work/other/folder/build/app/korvelle.exe"
if pe_compare "$suite_exe" "$again"; then
    echo "same bytes: $(sha256sum <"$again" | cut -d' ' -f1) ($suite_exe and $again)"
else
    fail "the release build differs from the suite's build"
fi

folders=("$work"/dist/korvelle-*-sample)
[ ${#folders[@]} -eq 1 ] && [ -d "${folders[0]}" ] || { fail "no single korvelle-VERSION-sample folder in $work/dist"; exit 1; }
out=${folders[0]}
name=$(basename "$out")
shipped="LICENSE.txt README.txt SHA256SUMS THIRD-PARTY-NOTICES.txt korvelle.exe "
listing=$(cd "$out" && LC_ALL=C ls -A | tr '\n' ' ')
[ "$listing" = "$shipped" ] || fail "$name holds: $listing"
cmp -s "$again" "$out/korvelle.exe" || fail "the unsigned release's korvelle.exe is not the build's"
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"

# README.txt: the README's players' part, as the players' check wants it (and nothing else).
readme="$out/README.txt"
python3 "$source_dir/tests/release/check_players_readme.py" "$source_dir" "$readme" ||
    fail "README.txt is not the players' text"
head -n 1 "$readme" | tail -c +4 | grep -q $'^Korvelle [0-9.]*-sample\r$' ||
    fail "README.txt does not start with the version"
for part in "Scripts and many machines" "bash scripts/" "--result-pipe"; do
    ! grep -qF -- "$part" "$readme" || fail "README.txt holds \"$part\", which is no player's text"
done

# The licences as they stand in the source, with CRLF line ends for Notepad.
for licence in LICENSE:LICENSE.txt THIRD-PARTY-NOTICES.txt:THIRD-PARTY-NOTICES.txt; do
    sed 's/$/\r/' "$source_dir/${licence%%:*}" | cmp -s - "$out/${licence#*:}" ||
        fail "${licence#*:} is not ${licence%%:*} of the source with CRLF line ends"
done
sha_listed=$(cut -d' ' -f3 <"$out/SHA256SUMS" | tr -d '\r' | LC_ALL=C sort | tr '\n' ' ')
[ "$sha_listed" = "${shipped/SHA256SUMS /}" ] || fail "SHA256SUMS lists: $sha_listed"

zipped=$(cd "$work/dist" && zip -sf "$name.zip" | sed -n 's/^  //p' | LC_ALL=C sort | tr '\n' ' ')
[ "$zipped" = "$(for f in $shipped; do printf '%s/%s ' "$name" "$f"; done)" ] ||
    fail "$name.zip holds: $zipped"
# Made in a folder of its own and moved into place: nothing of it is left beside the release.
leftovers=$(cd "$work/dist" && LC_ALL=C ls -A | grep -vxF -e "$name" -e "$name.zip" | tr '\n' ' ' || true)
[ -z "$leftovers" ] || fail "the release left $leftovers in $work/dist"
exit $failed

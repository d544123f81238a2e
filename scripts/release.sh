#!/usr/bin/env bash
# Makes a release: builds korvelle.exe (Release, static, hardened, byte for byte the same for
# the same commit and payloads), optionally signs it, and writes
# dist/korvelle-VERSION[-sample]/ with korvelle.exe, README.txt (the players' section of the
# README, UTF-8 with a BOM and CRLF line ends, for Windows 7's Notepad), LICENSE.txt,
# THIRD-PARTY-NOTICES.txt and SHA256SUMS, plus dist/korvelle-VERSION[-sample].zip. A failure
# on the way leaves an earlier release at that path as it was.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: bash scripts/release.sh [options] [PAYLOAD_DIR]

  PAYLOAD_DIR           the 65 real game files (01EXE ... 125EXE); without it the release
                        is built from the generated sample set and named -sample
  --sign CERT.pfx       sign korvelle.exe with Authenticode SHA-256 (osslsigncode); the
                        certificate's password comes from KORVELLE_SIGN_PASSWORD
  --timestamp URL       with --sign: an RFC 3161 time-stamp server
  --site-address URL    the distributor's home page (the build's KORVELLE_SITE_ADDRESS)
  --build-dir DIR       where to build (default build/release)
  --dist-dir DIR        where to write the release (default dist)
EOF
}

root=$(cd "$(dirname "$0")/.." && pwd)
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
stop() {
    echo "release: $*" >&2
    exit 2
}

cert="" timestamp="" site="" payload_dir=""
build_dir="$root/build/release"
dist_dir="$root/dist"
while [ $# -gt 0 ]; do
    case "$1" in
        --sign | --timestamp | --site-address | --build-dir | --dist-dir)
            [ $# -ge 2 ] || stop "$1 needs a value"
            case "$1" in
                --sign) cert=$(absolute "$2") ;;
                --timestamp) timestamp=$2 ;;
                --site-address) site=$2 ;;
                --build-dir) build_dir=$(absolute "$2") ;;
                --dist-dir) dist_dir=$(absolute "$2") ;;
            esac
            shift 2
            ;;
        -h | --help)
            usage
            exit 0
            ;;
        -*) stop "unknown option $1 (see --help)" ;;
        *)
            [ -z "$payload_dir" ] || stop "one payload folder only"
            payload_dir=$(absolute "$1")
            shift
            ;;
    esac
done
[ -z "$payload_dir" ] || [ -d "$payload_dir" ] || stop "no folder $payload_dir"
[ -z "$cert" ] || [ -f "$cert" ] || stop "no certificate file $cert"
[ -z "$timestamp" ] || [ -n "$cert" ] || stop "--timestamp needs --sign"

bash "$root/scripts/setup.sh"

# Nothing in the executable depends on the time; the archive's dates come from the commit.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH

site_option=(-UKORVELLE_SITE_ADDRESS)
[ -z "$site" ] || site_option=(-DKORVELLE_SITE_ADDRESS="$site")
# Warnings stay warnings here: a newer compiler's new one must not stop a release.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DKORVELLE_WARNINGS_AS_ERRORS=OFF \
    -DKORVELLE_PAYLOAD_DIR="$payload_dir" -DKORVELLE_SAMPLE_FULL_SIZE=OFF "${site_option[@]}"
cmake --build "$build_dir" --target korvelle

version=$(sed -n 's/^#define KORVELLE_VERSION_TEXT "\(.*\)"$/\1/p' "$build_dir/generated/korvelle_version.h")
[ -n "$version" ] || stop "no version in $build_dir/generated/korvelle_version.h"
name="korvelle-$version"
[ -n "$payload_dir" ] || name="$name-sample"
out="$dist_dir/$name"

# Everything is made in a folder of its own beside the release and moved into place only at
# the end: a failure on the way (a wrong signing password, a full disk) leaves an earlier
# release at that path as it was. The same file system, so the moves are renames.
mkdir -p "$dist_dir"
stage=$(mktemp -d "$dist_dir/.$name.XXXXXX")
trap 'rm -rf "$stage"' EXIT
new="$stage/$name"
mkdir "$new"

built="$build_dir/app/korvelle.exe"
if [ -n "$cert" ]; then
    command -v osslsigncode >/dev/null || stop "osslsigncode is missing (scripts/setup.sh installs it)"
    # Options that Debian 12's osslsigncode 2.5 has. The password goes through a file
    # descriptor, never the command line, where any user could read it.
    # The signature's "more information" link: the home page this build carries.
    home=$(sed -n 's/^KORVELLE_SITE_ADDRESS:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
    sign=(osslsigncode sign -pkcs12 "$cert" -h sha256 -n Korvelle)
    [ -z "$home" ] || sign+=(-i "$home")
    [ -z "$timestamp" ] || sign+=(-ts "$timestamp")
    signed=0
    if [ -n "${KORVELLE_SIGN_PASSWORD+set}" ]; then
        "${sign[@]}" -readpass <(printf '%s' "$KORVELLE_SIGN_PASSWORD") -in "$built" \
            -out "$new/korvelle.exe" >/dev/null && signed=1
    else
        "${sign[@]}" -in "$built" -out "$new/korvelle.exe" >/dev/null && signed=1
    fi
    [ "$signed" = 1 ] || stop "signing failed; $out, if there was one, is as it was"
else
    cp "$built" "$new/korvelle.exe"
fi

# The README's sections for players as plain text, in the order Simplified Chinese, Traditional
# Chinese, English, as Notepad reads it.
python3 "$root/scripts/players_readme.py" "$root/README.md" "${name#korvelle-}" --release \
    >"$new/README.txt"
# The licences, as .txt files that Notepad opens with a double click, with CRLF line ends.
sed 's/$/\r/' "$root/LICENSE" >"$new/LICENSE.txt"
sed 's/$/\r/' "$root/THIRD-PARTY-NOTICES.txt" >"$new/THIRD-PARTY-NOTICES.txt"

files=(korvelle.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
(cd "$new" && sha256sum "${files[@]}" | sed 's/$/\r/' >SHA256SUMS)
files+=(SHA256SUMS)

(cd "$new" && touch -d "@$SOURCE_DATE_EPOCH" "${files[@]}" .)
(cd "$stage" && TZ=UTC zip -q -X -D "$name.zip" "${files[@]/#/$name/}")

# Into place: the earlier release aside first, then the new one in, then the earlier one
# gone with the stage folder.
[ ! -e "$out" ] || mv "$out" "$stage/earlier"
[ ! -e "$out.zip" ] || mv "$out.zip" "$stage/earlier.zip"
mv "$new" "$out"
mv "$stage/$name.zip" "$out.zip"

echo "release: $out"
echo "release: $out.zip"
(cd "$out" && sha256sum korvelle.exe) | sed 's/^/release: sha256 /'

#!/usr/bin/env bash
# scripts/release.sh --sign with a throwaway self-signed certificate:
#   check_signed_release.sh SOURCE_DIR BUILD_DIR WORK_DIR SITE_ADDRESS OBJDUMP
# (BUILD_DIR: the release build the reproducibility check made, so nothing is rebuilt).
# The signature checks against the certificate; one byte changed inside .text makes the
# check fail; SHA256SUMS is of the signed file; the password reached osslsigncode through
# a file descriptor, never its command line, with options Debian 12's osslsigncode 2.5 has;
# removing the signature gives the unsigned build back; a wrong password leaves the earlier
# release as it was.
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3 site=$4
export OBJDUMP=$5
source "$source_dir/tests/release/pe_tools.sh"
failed=0
fail() {
    echo "check_signed_release: $*" >&2
    failed=1
}

rm -rf "$work/signing"
mkdir -p "$work/signing/bin"
cd "$work/signing"
export KORVELLE_SIGN_PASSWORD="throwaway $RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
    -subj "/CN=Korvelle test signer" -addext extendedKeyUsage=codeSigning \
    -addext keyUsage=digitalSignature 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.pfx -passout env:KORVELLE_SIGN_PASSWORD

# osslsigncode as release.sh calls it, its arguments written down.
real=$(command -v osslsigncode)
cat >bin/osslsigncode <<WRAPPER
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$work/signing/arguments"
exec "$real" "\$@"
WRAPPER
chmod +x bin/osslsigncode
PATH="$work/signing/bin:$PATH" bash "$source_dir/scripts/release.sh" --build-dir "$build_dir" \
    --dist-dir "$work/signing/dist" --site-address "$site" --sign cert.pfx

! grep -qF "$KORVELLE_SIGN_PASSWORD" arguments || fail "the password was on osslsigncode's command line"
grep -qx -- -readpass arguments || fail "the password was not handed over with -readpass"
grep -qxF -- "$site" arguments || fail "the signature does not link the home page $site"
# Every option release.sh uses exists in osslsigncode 2.5.
known=" sign -pkcs12 -readpass -h -n -i -ts -t -in -out "
while read -r argument; do
    [[ $argument != -* ]] || [[ $known == *" $argument "* ]] || fail "option $argument is not one of 2.5's"
done <arguments

out=$(echo dist/korvelle-*-sample)
signed="$out/korvelle.exe"
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS is not of the signed files"
cmp -s "$signed" "$build_dir/app/korvelle.exe" && fail "the released korvelle.exe is not signed"
osslsigncode verify -CAfile cert.pem -in "$signed" >verify.log 2>&1 ||
    { cat verify.log; fail "the signed korvelle.exe does not verify against its certificate"; }

# A rebuilder's comparison: the signature removed gives back the unsigned build's bytes.
osslsigncode remove-signature -in "$signed" -out unsigned.exe >/dev/null ||
    fail "osslsigncode remove-signature failed on the signed korvelle.exe"
cmp -s unsigned.exe "$build_dir/app/korvelle.exe" ||
    fail "the signed korvelle.exe without its signature is not the unsigned build"

# A failed signing (a wrong password) leaves the earlier release as it was, zip and all,
# and nothing of its own beside it.
snapshot() { (cd dist && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
before=$(snapshot)
if KORVELLE_SIGN_PASSWORD="not the password" PATH="$work/signing/bin:$PATH" \
    bash "$source_dir/scripts/release.sh" --build-dir "$build_dir" --dist-dir "$work/signing/dist" \
    --site-address "$site" --sign cert.pfx >wrong-password.log 2>&1; then
    fail "release.sh with a wrong signing password succeeded"
fi
[ "$(snapshot)" = "$before" ] || {
    cat wrong-password.log
    fail "a failed signing changed the earlier release; it held $(wc -l <<<"$before") files," \
        "now: $(snapshot | awk '{ print $2 }' | tr '\n' ' ')"
}
left=$(cd dist && LC_ALL=C ls -A | grep -vxE 'korvelle-.*-sample(\.zip)?' | tr '\n' ' ' || true)
[ -z "$left" ] || fail "a failed signing left $left in the release folder"

read -r text_start text_size < <(pe_section "$signed" .text)
cp "$signed" changed.exe
changed_at=$((text_start + text_size / 2))
pe_flip_byte changed.exe "$changed_at"
echo "changed one byte at file offset $changed_at: $(pe_place changed.exe "$changed_at")"
if osslsigncode verify -CAfile cert.pem -in changed.exe >changed.log 2>&1; then
    cat changed.log
    fail "a korvelle.exe with a byte changed inside .text still verifies"
fi
exit $failed

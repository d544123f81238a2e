#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian 12's packages. Idempotent: with
# everything in place it changes nothing and needs no root rights. Before it changes the
# system it says what it will change.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format-14 python3
    libgtest-dev libgmock-dev googletest libbenchmark-dev libssl-dev
    libcli11-dev nlohmann-json3-dev
    g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
    wine wine32:i386 wine64 xvfb xauth x11-apps x11-utils xdotool imagemagick fonts-wqy-zenhei fonts-arphic-uming
    e2fsprogs locales
    osslsigncode openssl zip
    yamllint
)
# Wine takes its UI language from the Unix locale, which must exist: the tests of the
# Traditional Chinese texts run the program as on a Taiwan or Hong Kong system.
locales=(zh_TW zh_HK)

say() { echo "setup: $*"; }
stop() {
    echo "setup: $*" >&2
    exit 1
}

# Debian's package names and its i386 multiarch are what this relies on.
if ! command -v dpkg >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    stop "this script installs Debian packages with apt-get and dpkg, which this system lacks." \
        "Use Debian 12 (bookworm), or install by hand: ${packages[*]}"
fi
os_id=unknown
os_version=unknown
if [ -r /etc/os-release ]; then
    # shellcheck disable=SC1091
    os_id=$(. /etc/os-release && echo "${ID:-unknown}")
    os_version=$(. /etc/os-release && echo "${VERSION_ID:-unknown}")
fi
if [ "$os_id" != debian ]; then
    stop "this system is '$os_id $os_version', not Debian: the packages this script installs are" \
        "named as in Debian 12 and may not exist here. Use Debian 12 (bookworm), or install" \
        "their equivalents by hand: ${packages[*]}"
fi
if [ "$os_version" != 12 ]; then
    say "note: written for Debian 12, this is Debian $os_version; going on"
fi

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

missing_locales=()
for l in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$l.utf-\?8" || missing_locales+=("$l")
done

[ "$need_i386" = 0 ] && [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0
need_apt=0
[ "$need_i386" = 1 ] || [ ${#missing[@]} -gt 0 ] && need_apt=1

# The commands, as a root user would type them.
root_commands=()
[ "$need_i386" = 1 ] && root_commands+=("dpkg --add-architecture i386")
[ "$need_apt" = 1 ] && root_commands+=("apt-get update")
[ ${#missing[@]} -gt 0 ] &&
    root_commands+=("apt-get install -y --no-install-recommends ${missing[*]}")
for l in "${missing_locales[@]}"; do root_commands+=("localedef -i $l -f UTF-8 $l.UTF-8"); done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        {
            echo "setup: packages or locales are missing and adding them needs root rights, but you are"
            echo "not root and this system has no sudo. Run as root (for example with 'su -'):"
            for command in "${root_commands[@]}"; do echo "    $command"; done
            echo "then run this script again."
        } >&2
        exit 1
    fi
    as_root=(sudo)
    say "using sudo for the commands below (it may ask for your password)"
fi

if [ "$need_i386" = 1 ]; then
    say "adding the i386 architecture to dpkg (dpkg --add-architecture i386). This is"
    say "system-wide: apt will also list 32-bit packages from now on. Wine's 32-bit part"
    say "(wine32:i386) needs it; 'dpkg --remove-architecture i386' undoes it once no i386"
    say "package is installed."
    "${as_root[@]}" dpkg --add-architecture i386
fi

if [ "$need_apt" = 1 ]; then
    say "updating the package lists (apt-get update)"
    "${as_root[@]}" apt-get update
fi

if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${#missing[@]} packages: ${missing[*]}"
    say "on a fresh system this downloads several hundred MB (Wine and MinGW-w64); apt shows"
    say "the size first and each file as it arrives"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        -o Dpkg::Progress-Fancy=1 "${missing[@]}"
fi

for l in "${missing_locales[@]}"; do
    say "generating the locale $l.UTF-8 (localedef), for the Traditional Chinese tests"
    "${as_root[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
say "done"

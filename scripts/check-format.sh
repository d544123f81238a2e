#!/usr/bin/env bash
# Checks that every tracked C and C++ source is formatted as clang-format-14 (Debian 12's)
# formats it with the checked-in .clang-format; names each file that differs and how to
# fix it. Another version of clang-format formats some constructs differently, so no
# other one is taken in its place.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "check-format: $formatter is missing: run scripts/setup.sh" >&2
    exit 1
fi

# Tracked files only, so build folders and scratch files never count; a tree without git
# (an unpacked archive) is searched instead. Templates (*.h.in) are not C++ until configured.
sources=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted in the work tree and not yet committed is left out.
    while IFS= read -r -d '' file; do [ ! -f "$file" ] || sources+=("$file"); done \
        < <(git ls-files -z -- '*.h' '*.hpp' '*.inl' '*.c' '*.cc' '*.cpp' '*.cxx')
else
    while IFS= read -r -d '' file; do sources+=("${file#./}"); done \
        < <(find . \( -path './build*' -o -path './.git' -o -path './dist' \) -prune -o -type f \
            \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' -o -name '*.cc' \
            -o -name '*.cpp' -o -name '*.cxx' \) -print0 | sort -z)
fi
[ ${#sources[@]} -gt 0 ] || {
    echo "check-format: no sources found" >&2
    exit 1
}

# One run over all of them: --dry-run --Werror names each place that differs.
if report=$("$formatter" --style=file --dry-run --Werror -- "${sources[@]}" 2>&1); then
    echo "check-format: ${#sources[@]} sources formatted"
    exit 0
fi
differing=$(printf '%s\n' "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*$/\1/p' | uniq)
{
    if [ -z "$differing" ]; then
        echo "check-format: $formatter failed:"
        printf '%s\n' "$report" | head -n 20
    else
        echo "check-format: $(printf '%s\n' "$differing" | wc -l) of ${#sources[@]} sources are" \
            "not formatted as $formatter formats them:"
        printf '%s\n' "$differing" | sed 's/^/    /'
        echo "fix them with: $formatter -i FILE..."
        echo "the first place:"
        printf '%s\n' "$report" | head -n 3
    fi
} >&2
exit 1

# Helpers for the release checks (sourced): where a byte of a PE file lies, and a byte
# changed in place. OBJDUMP names the toolchain's objdump.

# Each section with bytes in the file as "name file-offset size" (decimal), from objdump -h.
pe_sections() {
    local index name size vma lma offset rest
    "$OBJDUMP" -h "$1" | while read -r index name size vma lma offset rest; do
        [[ $index =~ ^[0-9]+$ ]] && [ -n "$offset" ] || continue
        [ $((16#$offset)) -ne 0 ] || continue  # no bytes in the file (.bss)
        echo "$name $((16#$offset)) $((16#$size))"
    done
}

# "section .text, offset 0x1a2 in it" for a file offset (decimal).
pe_place() {
    local at=$2 name start size first=""
    while read -r name start size; do
        if [ -z "$first" ] || [ "$start" -lt "$first" ]; then first=$start; fi
        if [ "$at" -ge "$start" ] && [ "$at" -lt $((start + size)) ]; then
            printf 'section %s, offset 0x%x in it' "$name" $((at - start))
            return
        fi
    done < <(pe_sections "$1")
    if [ -n "$first" ] && [ "$at" -lt "$first" ]; then
        # PE32: the COFF header 4 bytes after "PE\0\0", the optional header 20 later.
        local pe optional
        pe=$(od -An -tu4 -j 60 -N4 "$1" | tr -d ' ')
        optional=$((pe + 24))
        if [ "$at" -ge $((pe + 8)) ] && [ "$at" -lt $((pe + 12)) ]; then
            printf 'the headers: TimeDateStamp'
        elif [ "$at" -ge $((optional + 64)) ] && [ "$at" -lt $((optional + 68)) ]; then
            printf 'the headers: CheckSum'
        elif [ "$at" -ge $((optional + 128)) ] && [ "$at" -lt $((optional + 136)) ]; then
            printf 'the headers: the certificate table entry'
        else
            printf 'the headers, offset 0x%x after the PE signature' $((at - pe))
        fi
    else
        printf 'outside every section: padding or appended data'
    fi
}

# Same bytes, or a report of how many differ and where the first ones lie; status 1 then.
pe_compare() {
    local a=$1 b=$2 differing
    if cmp -s "$a" "$b"; then return 0; fi
    local size_a size_b
    size_a=$(stat -c %s "$a") size_b=$(stat -c %s "$b")
    [ "$size_a" = "$size_b" ] || echo "sizes differ: $size_a bytes ($a) against $size_b ($b)"
    differing=$(cmp -l "$a" "$b" 2>/dev/null | wc -l || true)
    echo "$differing bytes differ between $a and $b; the first:"
    cmp -l "$a" "$b" 2>/dev/null | head -n 8 | while read -r position left right; do
        local offset=$((position - 1))
        printf '  file offset 0x%x (%s): %03o against %03o (octal)\n' "$offset" \
            "$(pe_place "$a" "$offset")" "0$left" "0$right"
    done
    return 1
}

# The file offset and size (decimal) of a section.
pe_section() {
    local name start size
    while read -r name start size; do
        if [ "$name" = "$2" ]; then
            echo "$start $size"
            return
        fi
    done < <(pe_sections "$1")
}

# Inverts the byte at a file offset (decimal), in place.
pe_flip_byte() {
    local file=$1 offset=$2 value
    value=$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')
    printf "$(printf '\\%03o' $((value ^ 0xff)))" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
